// The wheel's cards in the game's own scene: the panel fade, a hidden card losing its panel, the play
// button starting its scene once, the games still to come, and the credits card's fades.
#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/FadeGroup.h"
#include "framework/transition/CharTransition.h"
#include "tests/shell/menu/MenuFixture.h"

namespace menu_test {
namespace {

using Tarvelo::Common::GameImage;

class MenuCardTest : public MenuTest {
protected:
    bool Press(const std::string& path) { return Find(path)->FindComponent<engine::Button>()->Click(); }
    float ShadeAlpha(GameImage& c) { return c.panelImage->color.a; }
    float FrontAlpha(GameImage& c) { return c.buttonGame->color.a; }
    void TurnTo(int card) {
        while (static_cast<int>(Menu().typeOfGame) != card || Menu().IsTurning()) {
            if (!Menu().IsTurning()) SwipeLeft();
            Frames(1);
        }
    }
};

TEST_F(MenuCardTest, TheFirstPressFadesThePanelInOnce) {
    BootWheel();
    GameImage& card = Card("Valvebash");
    EXPECT_FALSE(card.panel->SwitchedOn());
    EXPECT_EQ(ShadeAlpha(card), 0.0f);
    ASSERT_TRUE(Press("Menu/Cards/Valvebash"));
    EXPECT_TRUE(card.panel->SwitchedOn());
    EXPECT_TRUE(card.IsRotatePanel());
    // One frame of wait, then a step of 4/255 a frame; the text and the button at twice the pace.
    Frames(1);
    EXPECT_FLOAT_EQ(ShadeAlpha(card), 0.0f);
    Frames(10);
    EXPECT_FLOAT_EQ(ShadeAlpha(card), 40.0f / 255.0f);
    EXPECT_FLOAT_EQ(FrontAlpha(card), 80.0f / 255.0f);
    ASSERT_TRUE(Press("Menu/Cards/Valvebash"));  // a second press does not start it over
    Frames(1);
    EXPECT_FLOAT_EQ(ShadeAlpha(card), 44.0f / 255.0f);
    Frames(22);
    EXPECT_FLOAT_EQ(FrontAlpha(card), 1.0f);
    EXPECT_FLOAT_EQ(ShadeAlpha(card), 132.0f / 255.0f);
    Frames(10);
    EXPECT_FLOAT_EQ(ShadeAlpha(card), 172.0f / 255.0f);
    Frames(1);  // 176 and, in the same step, the end at 180
    EXPECT_FLOAT_EQ(ShadeAlpha(card), 180.0f / 255.0f);
    Frames(30);
    EXPECT_FLOAT_EQ(ShadeAlpha(card), 180.0f / 255.0f);
    EXPECT_FLOAT_EQ(card.mytext->color.a, 1.0f);
}

TEST_F(MenuCardTest, AHiddenCardComesBackWithoutItsPanel) {
    BootWheel();
    GameImage& card = Card("Valvebash");
    ASSERT_TRUE(Press("Menu/Cards/Valvebash"));
    Frames(60);
    TurnTo(1);
    EXPECT_FALSE(card.GetObject().SwitchedOn());
    EXPECT_FALSE(card.panel->SwitchedOn());
    EXPECT_FALSE(card.IsRotatePanel());
    EXPECT_EQ(ShadeAlpha(card), 0.0f);
    TurnTo(0);
    ASSERT_TRUE(card.GetObject().SwitchedOn());
    EXPECT_FALSE(card.panel->SwitchedOn());
    // Its play button cannot be pressed until the card is pressed again.
    EXPECT_FALSE(Press("Menu/Cards/Valvebash/Panel/PlayButton"));
    ASSERT_TRUE(Press("Menu/Cards/Valvebash"));
    Frames(60);
    EXPECT_FLOAT_EQ(ShadeAlpha(card), 180.0f / 255.0f);
}

TEST_F(MenuCardTest, ThePlayButtonStartsTheCardsSceneOnce) {
    Write("target", shell_test::ManagerObject());
    BootWheel();
    GameImage& card = Card("Valvebash");
    card.SetSceneName("target");
    ASSERT_TRUE(Press("Menu/Cards/Valvebash"));
    Frames(5);  // the panel still fading in
    engine::Trace::ClearCaptured();
    const int64_t f = Frame();
    ASSERT_TRUE(Press("Menu/Cards/Valvebash/Panel/PlayButton"));
    ASSERT_TRUE(Press("Menu/Cards/Valvebash/Panel/PlayButton"));
    card.InitGame();
    EXPECT_TRUE(card.IsLeaving());
    Frames(150);
    EXPECT_EQ(Count("trigger Transition init"), 1);
    EXPECT_FALSE(Logged("was asked for while one is under way"));  // refused by the card, not the transition
    EXPECT_EQ(FrameOf("scene target"), f + 120);
}

TEST_F(MenuCardTest, AGameStillToComeSaysComingSoonAndTheMenuGoesOn) {
    BootWheel();
    const struct {
        const char* scene;
        const char* line;
    } rows[] = {
        {"Tankrush", "GameImage Menu/Cards/Tankrush: no scene \"Tankrush\" yet; coming soon"},
        {"", "GameImage Menu/Cards/Tankrush: no scene to start; coming soon"},
    };
    TurnTo(1);
    GameImage& card = Card("Tankrush");
    for (const auto& row : rows) {
        SCOPED_TRACE(row.scene);
        card.SetSceneName(row.scene);
        ASSERT_TRUE(Press("Menu/Cards/Tankrush"));
        Frames(10);
        engine::Trace::ClearCaptured();
        card.InitGame();
        EXPECT_TRUE(Logged(row.line));
        EXPECT_TRUE(card.comingSoon->SwitchedOn());
        EXPECT_FALSE(card.IsLeaving());
        Frames(150);
        EXPECT_EQ(Count("trigger Transition init"), 0);  // the screen is never covered
        EXPECT_FALSE(Kestro::UI::CharTransition::Instance->IsChangePending());
        TurnTo(2);  // the wheel still turns, and the badge goes with the hidden card
        EXPECT_FALSE(card.comingSoon->SwitchedOn());
        TurnTo(1);
    }
    // Once the scene exists the same card starts it.
    Write("Tankrush", shell_test::ManagerObject());
    ASSERT_TRUE(Press("Menu/Cards/Tankrush"));
    card.SetSceneName("Tankrush");
    card.InitGame();
    Frames(125);
    EXPECT_EQ(World().ActiveSceneName(), "Tankrush");
}

TEST_F(MenuCardTest, WithoutATransitionTheCardLoadsItsSceneAtOnce) {
    Write("target", shell_test::ManagerObject());
    ASSERT_TRUE(World().ActivateSceneNow("0_main_scene"));
    Frames(2);
    Card("Valvebash").SetSceneName("target");
    Card("Valvebash").InitGame();
    Frames(1);
    EXPECT_TRUE(Logged("GameImage: no scene transition; loading \"target\" at once"));
    EXPECT_EQ(World().ActiveSceneName(), "target");
}

TEST_F(MenuCardTest, TheCreditsCardFadesThePageInAndOut) {
    BootWheel();
    engine::Object* page = Find("Credits");
    engine::Material& m = CreditsMaterial();
    ASSERT_FALSE(page->SwitchedOn());
    ASSERT_EQ(m.color.a, 0.0f);
    ASSERT_TRUE(Press("Menu/CreditsCard"));
    EXPECT_TRUE(page->SwitchedOn());
    EXPECT_TRUE(CreditsCard().IsInTransitionCreditPanel());
    Frames(10);
    ASSERT_TRUE(Press("Menu/CreditsCard"));   // ignored during the fade
    ASSERT_TRUE(Press("Credits/CloseButton"));  // and so is the close button
    Frames(9);
    EXPECT_TRUE(CreditsCard().IsInTransitionCreditPanel());
    Frames(1);  // twenty steps of 0.05 end just above 1
    EXPECT_FALSE(CreditsCard().IsInTransitionCreditPanel());
    EXPECT_GT(m.color.a, 1.0f);
    EXPECT_FLOAT_EQ(m.color.r, 1.0f);
    Frames(1);  // the page follows its material
    EXPECT_FLOAT_EQ(page->FindComponent<engine::FadeGroup>()->alpha, 1.0f);
    ASSERT_TRUE(Press("Credits/CloseButton"));
    Frames(17);
    EXPECT_TRUE(page->SwitchedOn());
    Frames(1);  // eighteen steps down end just under 0.1, and hide the page
    EXPECT_FALSE(page->SwitchedOn());
    EXPECT_LT(m.color.a, 0.1f);
    EXPECT_GT(m.color.a, 0.09f);
    EXPECT_FALSE(Logged("Entro a"));  // the card's fades write no log lines
}

TEST_F(MenuCardTest, LeavingTheMenuResetsTheSharedCreditsMaterial) {
    Write("target", shell_test::ManagerObject());
    BootWheel();
    ASSERT_TRUE(Press("Menu/CreditsCard"));
    Frames(30);
    ASSERT_GT(CreditsMaterial().color.a, 1.0f);
    engine::Material* m = CreditsCard().fondoMaterial;
    ASSERT_TRUE(World().LoadScene("target"));
    Frames(1);
    EXPECT_EQ(m->color.a, 0.0f);
    ASSERT_TRUE(World().LoadScene("0_main_scene"));
    Frames(2);
    EXPECT_FALSE(Find("Credits")->SwitchedOn());
}

TEST_F(MenuCardTest, UnsetCardFieldsAreSkipped) {
    Write("bare", R"({"name": "Card", "components": [{"type": "Tarvelo.Common.GameImage"}]},
                    {"name": "Credit", "components": [{"type": "Tarvelo.Common.GameImage", "isCredit": true}]})");
    ASSERT_TRUE(World().ActivateSceneNow("bare"));
    Frames(1);
    GameImage& card = *Find("Card")->FindComponent<GameImage>();
    GameImage& credit = *Find("Credit")->FindComponent<GameImage>();
    card.ButtonEvent();
    card.SetImage("MainMenu/cardTankrush");
    card.SetText("text");
    credit.ButtonEvent();
    Frames(60);
    EXPECT_TRUE(card.IsRotatePanel());
    EXPECT_FALSE(credit.IsInTransitionCreditPanel());  // no material: shown at once
    credit.closeCredit();
    card.InitGame();
    EXPECT_TRUE(Logged("GameImage Card: no scene to start; coming soon"));
    Find("Card")->Switch(false);
    Find("Credit")->Switch(false);
    Frames(1);
    EXPECT_EQ(engine::Log::ExceptionCount(), 0);
}

TEST_F(MenuCardTest, SetImageRefusesASpriteThatDoesNotExist) {
    BootWheel();
    GameImage& card = Card("Valvebash");
    card.SetImage("MainMenu/cardTankrush");
    EXPECT_EQ(card.myImage->sprite, "MainMenu/cardTankrush");
    card.SetImage("MainMenu/noSuchCard");
    EXPECT_EQ(card.myImage->sprite, "MainMenu/cardTankrush");
    EXPECT_TRUE(Logged("GameImage Menu/Cards/Valvebash: no sprite \"MainMenu/noSuchCard\"; the picture stays"));
}

}  // namespace
}  // namespace menu_test
