// The main-menu wheel in the game's own scene: the turn table, one turn at a time, the card shown at
// rest, the music at its first frame, each card's best, and Escape closing the credits or quitting.
#include <cmath>
#include <string>
#include <vector>

#include "engine/platform/PauseTarget.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/sound/SoundManager.h"
#include "tests/shell/menu/MenuFixture.h"

namespace menu_test {
namespace {

using Tarvelo::Common::TypeOfGame;

class MenuWheelTest : public MenuTest {
protected:
    float Angle() { return Menu().WheelAngle(); }
    /// Waits for the turn under way to snap (a turn is 13 steps of 2 frames at most).
    void Settle() {
        for (int i = 0; i < 60 && Menu().IsTurning(); ++i) Frames(1);
        ASSERT_FALSE(Menu().IsTurning());
    }
};

TEST_F(MenuWheelTest, EachSwipeTurnsTheWheelAThirdAndShowsTheCardInFront) {
    const struct {
        const char* swipes;
        std::vector<float> angles;  // at rest after each swipe
        std::vector<int> cards;
    } rows[] = {
        {"LLL", {120, 240, 0}, {1, 2, 0}},  // the last turn ends at 360, stored as 0
        {"RRR", {240, 120, 0}, {2, 1, 0}},
        {"LR", {120, 0}, {1, 0}},
        {"RL", {240, 0}, {2, 0}},
        {"LLRR", {120, 240, 120, 0}, {1, 2, 1, 0}},
        {"LLLLLL", {120, 240, 0, 120, 240, 0}, {1, 2, 0, 1, 2, 0}},  // round twice: no drift
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.swipes);
        World().Clear();
        BootWheel();
        ASSERT_EQ(VisibleCard(), 0);
        for (size_t i = 0; row.swipes[i]; ++i) {
            engine::Log::ClearCaptured();
            engine::Trace::ClearCaptured();
            row.swipes[i] == 'L' ? SwipeLeft() : SwipeRight();
            EXPECT_TRUE(Logged(row.swipes[i] == 'L' ? "OnLeftSwipe" : "OnRightSwipe"));
            EXPECT_EQ(Count("sound ui engranaje"), 1);
            // The chosen game is known at once; the card changes only when the turn ends.
            EXPECT_EQ(static_cast<int>(Menu().typeOfGame), row.cards[i]);
            EXPECT_EQ(VisibleCard(), i == 0 ? 0 : row.cards[i - 1]);
            Settle();
            EXPECT_NEAR(Angle(), row.angles[i], 1e-3f);
            EXPECT_EQ(VisibleCard(), row.cards[i]);
        }
    }
}

TEST_F(MenuWheelTest, ATurnStepsTenDegreesEveryRotateSpeedAndSnaps) {
    BootWheel();
    ASSERT_FLOAT_EQ(Menu().rotateSpeed, 0.02f);  // two frames a step
    SwipeRight();
    // From 0 a right turn goes down through 350: a wheel within a hair of 0 counts as a full turn.
    std::vector<int> seen{static_cast<int>(std::lround(Angle()))};
    while (Menu().IsTurning()) {
        Frames(2);
        seen.push_back(static_cast<int>(std::lround(Angle())));
    }
    const std::vector<int> expected{350, 340, 330, 320, 310, 300, 290, 280, 270, 260, 250, 240, 230, 240};
    EXPECT_EQ(seen, expected);  // one step past 240, undone by the snap
    SwipeLeft();
    seen = {static_cast<int>(std::lround(Angle()))};
    while (Menu().IsTurning()) {
        Frames(2);
        seen.push_back(static_cast<int>(std::lround(Angle())));
    }
    EXPECT_EQ(seen.front(), 250);
    EXPECT_EQ(seen.back(), 0);  // 360 is stored as 0
    EXPECT_EQ(VisibleCard(), 0);
}

TEST_F(MenuWheelTest, ASwipeDuringATurnLogsAndSoundsButChangesNothingElse) {
    BootWheel();
    SwipeLeft();
    Frames(7);
    const float mid = Angle();
    ASSERT_GT(mid, 20.0f);
    engine::Log::ClearCaptured();
    engine::Trace::ClearCaptured();
    SwipeRight();
    SwipeLeft();
    EXPECT_TRUE(Logged("OnRightSwipe"));
    EXPECT_TRUE(Logged("OnLeftSwipe"));
    EXPECT_EQ(Count("sound ui engranaje"), 2);
    EXPECT_EQ(Menu().typeOfGame, TypeOfGame::Tankrush);
    EXPECT_NEAR(Angle(), mid, 1e-3f);
    Settle();
    EXPECT_NEAR(Angle(), 120.0f, 1e-3f);
    EXPECT_EQ(VisibleCard(), 1);
    Frames(60);  // no second routine left turning the wheel
    EXPECT_NEAR(Angle(), 120.0f, 1e-3f);
    // And the next swipe at rest turns again.
    SwipeLeft();
    Settle();
    EXPECT_NEAR(Angle(), 240.0f, 1e-3f);
    EXPECT_EQ(VisibleCard(), 2);
}

TEST_F(MenuWheelTest, TheWheelBetweenRestPositionsStillEndsItsTurn) {
    BootWheel();
    const struct {
        float start;
        bool left;
        float end;
        int card;
    } rows[] = {
        {239.5f, true, 0.0f, 0},  {240.5f, true, 0.0f, 0},   // reaches a hair of 360 and stops
        {119.5f, false, 0.0f, 0}, {120.5f, false, 0.0f, 0},
        {359.5f, false, 240.0f, 2}, {45.0f, true, 120.0f, 1},
        {200.0f, true, 120.0f, 1},  // already past its target: snapped at once
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.start);
        Find("Menu/Wheel")->SetLocalAngles({0, 0, row.start});
        row.left ? SwipeLeft() : SwipeRight();
        Settle();
        EXPECT_NEAR(Angle(), row.end, 1e-3f);
        EXPECT_EQ(VisibleCard(), row.card);
    }
}

TEST_F(MenuWheelTest, TheFirstFrameStartsTheMenuMusicOnlyOnASilentChannel) {
    Boot("0_main_scene");
    Frames(1);
    EXPECT_EQ(Count("sound music bensound_happyrock"), 1);
    World().Clear();
    engine::Trace::ClearCaptured();
    ASSERT_TRUE(World().ActivateSceneNow("startup"));
    Kestro::Sound::SoundManager::Instance->OnPlayOneShootMusic(SoundEnumMusic::bensound_happyrock);
    ASSERT_TRUE(World().LoadScene("0_main_scene"));
    Frames(2);
    EXPECT_EQ(Count("sound music bensound_happyrock"), 1);  // the logo's music plays on
    EXPECT_EQ(Count("trigger Transition final"), 1);
}

TEST_F(MenuWheelTest, LeavingTheWheelStopsTheMusicAndTheSwipes) {
    Write("target", shell_test::ManagerObject());
    BootWheel();
    SwipeLeft();
    Frames(3);
    ASSERT_TRUE(World().LoadScene("target"));
    Frames(1);
    EXPECT_FALSE(Kestro::Sound::SoundManager::Instance->IsPlayingMusic());
    engine::Log::ClearCaptured();
    SwipeLeft();
    EXPECT_FALSE(Logged("OnLeftSwipe"));
}

TEST_F(MenuWheelTest, EscapeOnTheWheelQuits) {
    BootWheel();
    // No pause target is active in the wheel's scene (or among the shared services): the window quits.
    EXPECT_FALSE(engine::IPauseTarget::AskActive());
}

TEST_F(MenuWheelTest, EscapeClosesTheCreditsPageAndQuitsOnlyWithoutIt) {
    BootWheel();
    ASSERT_TRUE(Find("Menu/CreditsCard")->FindComponent<engine::Button>()->Click());
    Frames(30);
    engine::Object* page = Find("Credits");
    ASSERT_TRUE(page->SwitchedOn());
    PressEscape();
    EXPECT_FALSE(Engine().QuitRequested());
    Frames(20);
    EXPECT_FALSE(page->SwitchedOn()) << "faded out as by its close button";
    PressEscape();
    EXPECT_TRUE(Engine().QuitRequested());
}

TEST_F(MenuWheelTest, EachCardShowsItsStagesBest) {
    engine::KeyValueStore::SetInt("Valvebash", 12);
    BootWheel();
    auto best = [this](const char* card) {
        return Find(std::string("Menu/Cards/") + card + "/Best/Label")->FindComponent<engine::Text>()->GetText();
    };
    EXPECT_EQ(best("Valvebash"), "Best: 12");
    SwipeLeft();
    Settle();
    EXPECT_EQ(best("Tankrush"), "Best: 0");
}

TEST_F(MenuWheelTest, AMenuWithoutThreeCardsOrAWheelIsRefusedAtLoad) {
    const std::string card = R"({"name": "C", "components": [{"type": "Tarvelo.Common.GameImage"}]})";
    const struct {
        const char* fields;
        const char* message;
    } rows[] = {
        {R"("tubos": "W", "myGameImage": ["C", "C"])", "MainMenu.myGameImage: needs three cards (Tarvelo, Tankrush, Deepline), found 2"},
        {R"("tubos": "W")", "MainMenu.myGameImage: needs three cards"},
        {R"("tubos": "W", "myGameImage": ["C", null, "C"])", "MainMenu.myGameImage: card 1 is unset"},
        {R"("myGameImage": ["C", "C", "C"])", "MainMenu.tubos: a required reference is not set"},
        {R"("tubos": "W", "myGameImage": ["C", "C", "C"], "rotateSpeed": -1)", "MainMenu.rotateSpeed: must be 0 or more"},
        {R"("tubos": "W", "myGameImage": ["C", "C", "Nowhere"])", "MainMenu.myGameImage: item 2: no object \"Nowhere\""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.message);
        engine::Log::ClearCaptured();
        Write("bad", card + R"(, {"name": "W"}, {"name": "Menu", "components": [{"type": "Tarvelo.Common.MainMenu", )" +
                         row.fields + "}]}");
        EXPECT_FALSE(World().ActivateSceneNow("bad"));
        EXPECT_TRUE(Logged(std::string("scenes/bad.json: Menu: Tarvelo.Common.") + row.message));
    }
}

}  // namespace
}  // namespace menu_test
