// The heads-up display over the practice scene's own HUD: every panel operation toggles the pause,
// the panels animate while paused, game over, and leaving by continue or restart through the
// transition, once.
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "engine/animation/Animation.h"
#include "engine/data/SceneLoader.h"
#include "framework/transition/CharTransition.h"
#include "shell/HUD.h"
#include "tests/framework/transition/ShellFixture.h"

namespace shell_test {
namespace {

using Tarvelo::Common::HUD;

/// The object of that name in one of the test bed's scenes, as scene text.
std::string SceneObject(const std::string& scene, const std::string& name) {
    std::string text;
    EXPECT_TRUE(
        engine::SceneLoader::ReadFile(std::string(TARVELO_TESTBED_ASSET_DIR) + "/scenes/" + scene + ".json", text));
    const nlohmann::json doc = nlohmann::json::parse(text);
    for (const auto& o : doc["objects"]) {
        if (o.value("name", "") == name) return o.dump();
    }
    ADD_FAILURE() << "no object " << name << " in " << scene;
    return "{}";
}

struct PauseCounter {
    int toggles = 0;
    void Heard() { ++toggles; }
};

class HUDTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        UseTestbedAssets();  // the practice HUD's demo star
        Write("hud", ManagerObject() + "," + SceneObject("practice", "HUD"));
        HUD::pauseEvent.Subscribe(HUD::HUDEvent::Bind<&PauseCounter::Heard>(&events_));
    }
    void TearDown() override {
        HUD::pauseEvent.Unsubscribe(HUD::HUDEvent::Bind<&PauseCounter::Heard>(&events_));
        ShellTest::TearDown();
    }
    HUD& Hud() { return *Find("HUD")->FindComponent<HUD>(); }
    std::string State() { return std::string(Find("HUD")->FindComponent<engine::Animation>()->CurrentStateName()); }
    PauseCounter events_;
};

TEST_F(HUDTest, EveryPanelOperationTogglesThePause) {
    const struct {
        std::vector<const char*> operations;
        bool paused;
        const char* state;
    } rows[] = {
        {{"StartPauseMenu"}, true, "PauseShown"},
        {{"StartPauseMenu", "DisablePauseMenu"}, false, "Playing"},
        {{"StartTutorial"}, true, "TutorialShown"},
        {{"StartTutorial", "DisableTutorial"}, false, "Playing"},
        {{"StartPauseMenu", "StartTutorial"}, false, "TutorialShown"},  // a tutorial started while paused resumes
        {{"StartTutorial", "StartPauseMenu"}, false, "PauseShown"},
        {{"StartPauseMenu", "StartPauseMenu", "StartPauseMenu"}, true, "PauseShown"},
        {{"ShowGameOver"}, false, "GameOverShown"},
        {{"ShowGameOver", "StartPauseMenu"}, true, "GameOverShown"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.operations.size() > 1 ? std::string(row.operations[0]) + ", " + row.operations[1]
                                               : std::string(row.operations[0]));
        World().Clear();
        engine::Time::SetTimeScale(1.0f);
        events_.toggles = 0;
        Boot("hud");
        int toggles = 0;
        for (const char* op : row.operations) {
            ASSERT_TRUE(Hud().CallOperation(op));
            toggles += std::string(op) != "ShowGameOver";
            Frames(40);  // the panels animate in unscaled time, paused or not
        }
        EXPECT_EQ(Hud().isInPause, row.paused);
        EXPECT_EQ(engine::Time::TimeScale(), row.paused ? 0.0f : 1.0f);
        EXPECT_EQ(events_.toggles, toggles);
        EXPECT_EQ(State(), row.state);
        EXPECT_EQ(Find("HUD/GameOver")->SwitchedOn(), std::string(row.operations[0]) == "ShowGameOver");
    }
}

TEST_F(HUDTest, EachPauseAndResumeIsTraced) {
    Boot("hud");
    engine::Trace::ClearCaptured();
    Hud().StartPauseMenu();
    Hud().DisablePauseMenu();
    EXPECT_EQ(TraceSince(), "trigger HUD Pause; timescale 0; pause HUD; trigger HUD Pause; timescale 1; resume HUD");
}

TEST_F(HUDTest, ResumingRestoresTheTimeScaleFoundAtCreation) {
    ASSERT_TRUE(World().ActivateSceneNow("startup"));  // the tutorial manager sets the scale to 1 as it starts
    engine::Time::SetTimeScale(0.5f);
    ASSERT_TRUE(World().LoadScene("hud"));
    Frames(1);
    EXPECT_EQ(Hud().myTimeScale, 0.5f);
    Hud().StartPauseMenu();
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
    Hud().DisablePauseMenu();
    EXPECT_EQ(engine::Time::TimeScale(), 0.5f);
}

TEST_F(HUDTest, GameOverPlaysItsSoundAndTriggersOnEveryCall) {
    Boot("hud");
    EXPECT_FALSE(Find("HUD/GameOver")->SwitchedOn());
    engine::Trace::ClearCaptured();
    Hud().ShowGameOver();
    Hud().ShowGameOver();
    EXPECT_EQ(TraceSince(), "sound ui fd1; trigger HUD Down; sound ui fd1; trigger HUD Down");
    EXPECT_TRUE(Find("HUD/GameOver")->SwitchedOn());
}

TEST_F(HUDTest, RestartWhilePausedResumesAndReloadsTheSceneBehindTheTransition) {
    Boot("hud");
    Hud().StartPauseMenu();
    Frames(30);
    engine::Trace::ClearCaptured();
    const int64_t f = Frame();
    Hud().RestartButton();
    EXPECT_FALSE(Hud().isInPause);
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
    EXPECT_EQ(TraceSince(), "trigger HUD Up; timescale 1; resume HUD");
    Frames(60);
    EXPECT_EQ(FrameOf("trigger Transition init"), f + 60);  // 1 s after the press
    Frames(120);
    EXPECT_EQ(FrameOf("scene hud"), f + 180);
    EXPECT_FALSE(Hud().IsLeaving());  // a fresh HUD in the reloaded scene
}

TEST_F(HUDTest, OnceLeavingBothButtonsAndThePanelsDoNothing) {
    Boot("hud");
    engine::Trace::ClearCaptured();
    Hud().ContinuarButton();
    Hud().ContinuarButton();
    Hud().RestartButton();
    Frames(30);
    // A pause during the leaving wait would stop it for good behind the figure.
    Hud().StartPauseMenu();
    Hud().StartTutorial();
    EXPECT_FALSE(Hud().isInPause);
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
    Frames(40);
    EXPECT_EQ(Count("trigger HUD Up"), 1);
    EXPECT_EQ(Count("trigger Transition init"), 1);
    // The menu scene does not exist in this folder: the engine refuses it, and the transition opens again.
    EXPECT_TRUE(Logged("unknown scene \"0_main_scene\""));
    EXPECT_TRUE(Logged("cannot change to \"0_main_scene\"; opening again"));
    Frames(200);
    EXPECT_EQ(World().ActiveSceneName(), "hud");
    EXPECT_EQ(std::string(Kestro::UI::CharTransition::Instance->Animation()->CurrentStateName()), "Open");
}

TEST_F(HUDTest, ContinueGoesToTheMenuSceneThroughTheTransition) {
    Write("0_main_scene", ManagerObject());
    Boot("hud");
    Hud().ShowGameOver();
    Frames(40);
    const int64_t f = Frame();
    Hud().ContinuarButton();
    Frames(180);
    EXPECT_EQ(FrameOf("scene 0_main_scene"), f + 180);
}

TEST_F(HUDTest, WithoutATransitionTheSceneStillChanges) {
    ASSERT_TRUE(World().ActivateSceneNow("hud"));
    Frames(1);
    Hud().RestartButton();
    Frames(61);
    EXPECT_TRUE(Logged("HUD: no scene transition; loading \"hud\" at once"));
    EXPECT_EQ(Count("scene hud"), 2);
}

TEST_F(HUDTest, AHUDWithoutItsPanelsIsRefusedAtLoad) {
    Write("bad", R"({"name": "HUD", "components": [{"type": "Animation", "controller": "hud"},
                    {"type": "Tarvelo.Common.HUD", "myAnimation": "HUD"}]})");
    EXPECT_FALSE(World().ActivateSceneNow("bad"));
    EXPECT_TRUE(Logged("scenes/bad.json: HUD: Tarvelo.Common.HUD.gameOverMenu: a required reference is not set"));
}

}  // namespace
}  // namespace shell_test
