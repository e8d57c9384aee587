// What the wheel's scene data must get right: the three games on the wheel at 0, 120 and 240 degrees
// in the cards' order, the cards' buttons, and the credits card with its page.
#include <cmath>
#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/PointerActions.h"
#include "engine/ui/Image.h"
#include "tests/shell/menu/MenuFixture.h"

namespace menu_test {
namespace {

using Tarvelo::Common::GameImage;

class MenuSceneDataTest : public MenuTest {
protected:
    /// The operation the button on that object calls, and on which component.
    std::string Calls(const std::string& path, engine::Component** target = nullptr) {
        const auto* b = Find(path)->FindComponent<engine::Button>();
        if (!b || b->onClick.size() != 1) return "(no single target)";
        if (target) *target = b->onClick[0].component.get();
        return b->onClick[0].operation;
    }
};

TEST_F(MenuSceneDataTest, TheWheelCarriesTheThreeGamesInTheCardsOrder) {
    BootWheel();
    const char* cards[] = {"Valvebash", "Tankrush", "Deepline"};
    engine::Object* wheel = Menu().tubos.get();
    ASSERT_NE(wheel, nullptr);
    const engine::Vec3 hub = wheel->Position();
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(cards[k]);
        GameImage* card = Menu().myGameImage[static_cast<size_t>(k)].get();
        EXPECT_EQ(card->GetObject().Name(), cards[k]);
        EXPECT_EQ(card->sceneName, cards[k]);
        // With the wheel at 120k degrees, game k's picture is straight above the hub.
        wheel->SetLocalAngles({0, 0, 120.0f * static_cast<float>(k)});
        engine::Object* slot = nullptr;
        for (const auto& child : wheel->Children()) {
            const auto* image = child->FindComponent<engine::Image>();
            if (image && image->sprite == card->myImage->sprite) slot = child.get();
        }
        ASSERT_NE(slot, nullptr);
        const engine::Vec3 p = slot->Position();
        EXPECT_NEAR(p.x, hub.x, 0.5f);
        EXPECT_GT(p.y, hub.y);
        EXPECT_NEAR(std::fmod(slot->Angles().z + 360.0f, 360.0f), 0.0f, 1e-2f);
    }
}

TEST_F(MenuSceneDataTest, EachCardsPressAndPlayButtonCallItsOwnCard) {
    BootWheel();
    const struct {
        const char* name;
        bool toCome;  // a game still to come: a ribbon up front, no play button, its press says so
    } cards[] = {{"Valvebash", false}, {"Tankrush", false}, {"Deepline", false}};
    for (const auto& card : cards) {
        SCOPED_TRACE(card.name);
        const std::string path = std::string("Menu/Cards/") + card.name;
        const auto* press = Find(path)->FindComponent<engine::Button>();
        ASSERT_NE(press, nullptr);
        std::vector<std::string> operations;
        for (const auto& call : press->onClick) {
            operations.push_back(call.operation);
            EXPECT_EQ(call.component.get(), &Card(card.name)) << call.operation;
        }
        engine::Component* target = nullptr;
        EXPECT_EQ(Calls(path + "/Panel/PlayButton", &target), "InitGame");
        EXPECT_EQ(target, &Card(card.name));
        EXPECT_NE(Card(card.name).panel.get(), nullptr);
        EXPECT_NE(Card(card.name).comingSoon.get(), nullptr);
        EXPECT_FALSE(Card(card.name).isCredit);
        engine::Object* ribbon = Find(path)->Find("Ribbon");
        if (card.toCome) {
            EXPECT_EQ(operations, (std::vector<std::string>{"ButtonEvent", "InitGame"}));
            EXPECT_FALSE(Find(path + "/Panel/PlayButton")->SwitchedOn());
            ASSERT_NE(ribbon, nullptr);
            EXPECT_TRUE(ribbon->SwitchedOn()) << "shown before any press";
            EXPECT_EQ(ribbon->FindComponent<engine::Image>()->sprite, "MainMenu/comingSoonRibbon");
        } else {
            EXPECT_EQ(operations, std::vector<std::string>{"ButtonEvent"});
            EXPECT_TRUE(Find(path + "/Panel/PlayButton")->SwitchedOn());
            EXPECT_EQ(ribbon, nullptr);
        }
    }
}

TEST_F(MenuSceneDataTest, TheCreditsCardOpensAndClosesItsPage) {
    BootWheel();
    GameImage& credits = CreditsCard();
    EXPECT_TRUE(credits.isCredit);
    EXPECT_EQ(credits.fondo.get(), Find("Credits"));
    ASSERT_NE(credits.fondoMaterial, nullptr);
    engine::Component* target = nullptr;
    EXPECT_EQ(Calls("Menu/CreditsCard", &target), "ButtonEvent");
    EXPECT_EQ(target, &credits);
    EXPECT_EQ(Calls("Credits/CloseButton", &target), "closeCredit");
    EXPECT_EQ(target, &credits);
    // The page takes the fingers that land on it, so no swipe turns the wheel behind it.
    EXPECT_NE(Find("Credits/Background")->FindComponent<engine::PointerActions>(), nullptr);
}

}  // namespace
}  // namespace menu_test
