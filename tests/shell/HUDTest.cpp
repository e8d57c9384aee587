// The heads-up display over the practice scene's own HUD: every panel operation toggles the pause,
// the panels animate while paused, game over, and leaving by continue or restart through the
// transition, once.
#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/animation/Animation.h"
#include "engine/app/MonkeyInput.h"
#include "engine/scene/SceneLoader.h"
#include "engine/ui/Text.h"
#include "framework/transition/CharTransition.h"
#include "shell/HUD.h"
#include "tests/framework/transition/ShellFixture.h"

namespace shell_test {
namespace {

using Tarvelo::Common::HUD;

/// The object of that name in one of the test bed's scenes, as scene text.
std::string SceneObject(const std::string& scene, const std::string& name) {
    std::string text;
    // EXPECT rather than ASSERT, because ASSERT can only be used in functions that return void. A
    // failed read is recorded but does not stop the helper.
    EXPECT_TRUE(
        engine::SceneLoader::ReadFile(std::string(TARVELO_TESTBED_ASSET_DIR) + "/scenes/" + scene + ".json", text));
    const nlohmann::json doc = nlohmann::json::parse(text);
    for (const auto& o : doc["objects"]) {
        // An explicit name wins over the template: an object made from the template HUD but named
        // otherwise is not found as HUD.
        if (o.value("name", o.value("template", "")) == name) return o.dump();  // placed from a template: its name
    }
    // The failure marks the test, while the empty object keeps the scene text built by the caller
    // valid JSON.
    ADD_FAILURE() << "no object " << name << " in " << scene;
    return "{}";
}

// Listener for the static pauseEvent, which is raised for a resume as well as for a pause, so
// opening and closing a panel counts two.
struct PauseCounter {
    int toggles = 0;
    void Heard() { ++toggles; }
};

class HUDTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        UseTestbedAssets();  // the practice HUD's demo star
        // Both helpers return the text of objects, and the comma joins them into one scene's
        // object list.
        Write("hud", ManagerObject() + "," + SceneObject("practice", "HUD"));
        // The static event would keep the address of events_ after the fixture is gone, so
        // TearDown unsubscribes the same pair.
        HUD::pauseEvent.Subscribe(HUD::HUDEvent::Bind<&PauseCounter::Heard>(&events_));
    }
    void TearDown() override {
        HUD::pauseEvent.Unsubscribe(HUD::HUDEvent::Bind<&PauseCounter::Heard>(&events_));
        ShellTest::TearDown();
    }
    // Looked up anew on each call, because clearing the world or changing the scene replaces the
    // HUD. Don't hold the reference across either; the object must exist when this is called.
    HUD& Hud() { return *Find("HUD")->FindComponent<HUD>(); }
    std::string State() { return std::string(Find("HUD")->FindComponent<engine::Animation>()->CurrentStateName()); }
    PauseCounter events_;
};

TEST_F(HUDTest, EveryPanelOperationTogglesThePause) {
    // The expected pause follows the parity of the panel operations: one pauses, two resume, three
    // pause again. ShowGameOver does not count, so ShowGameOver followed by StartPauseMenu ends
    // paused.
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
        // The time scale outlives the scene. A row that ended paused would leave it at 0, and the
        // next HUD would take that as the scale to resume to, so it is reset before Boot.
        engine::Time::SetTimeScale(1.0f);
        // The listener belongs to the fixture, not to the scene, so its count carries over from
        // row to row unless cleared.
        events_.toggles = 0;
        Boot("hud");
        int toggles = 0;
        for (const char* op : row.operations) {
            ASSERT_TRUE(Hud().CallOperation(op));
            // Adds 1 for each operation except ShowGameOver, which shows its panel without raising
            // pauseEvent.
            toggles += std::string(op) != "ShowGameOver";
            Frames(40);  // the panels animate in unscaled time, paused or not
        }
        EXPECT_EQ(Hud().isInPause, row.paused);
        EXPECT_EQ(engine::Time::TimeScale(), row.paused ? 0.0f : 1.0f);
        EXPECT_EQ(events_.toggles, toggles);
        EXPECT_EQ(State(), row.state);
        // Where a row uses ShowGameOver it comes first, so looking at the first operation is
        // enough. A new row with it in a later place would need another test here.
        EXPECT_EQ(Find("HUD/GameOver")->SwitchedOn(), std::string(row.operations[0]) == "ShowGameOver");
    }
}

TEST_F(HUDTest, EachPauseAndResumeIsTraced) {
    Boot("hud");
    // Drops what booting traced. No frame runs between the two calls and the check, so the whole
    // sequence has to be written by the calls themselves, in this order. Opening and closing fire
    // the same Pause trigger.
    engine::Trace::ClearCaptured();
    Hud().StartPauseMenu();
    Hud().DisablePauseMenu();
    EXPECT_EQ(TraceSince(), "trigger HUD Pause; timescale 0; pause HUD; trigger HUD Pause; timescale 1; resume HUD");
}

TEST_F(HUDTest, ResumingRestoresTheTimeScaleFoundAtCreation) {
    ASSERT_TRUE(World().ActivateSceneNow("startup"));  // the tutorial manager sets the scale to 1 as it starts
    // Has to come after the startup scene has set the scale to 1 and before the HUD is created,
    // since the HUD takes the scale it finds then.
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
    // The second call repeats both the sound and the trigger even though the panel already shows;
    // ShowGameOver does not guard against being called twice.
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
    // The resume happens within the press. The wait before the transition runs in game time, so a
    // HUD that left while still paused would never get past it.
    EXPECT_FALSE(Hud().isInPause);
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
    EXPECT_EQ(TraceSince(), "trigger HUD Up; timescale 1; resume HUD");
    Frames(60);
    EXPECT_EQ(FrameOf("trigger Transition init"), f + 60);  // 1 s after the press
    Frames(120);
    // The transition starts at f + 60 and the scene changes 120 frames later, so a leave takes 180
    // frames from the press.
    EXPECT_EQ(FrameOf("scene hud"), f + 180);
    EXPECT_FALSE(Hud().IsLeaving());  // a fresh HUD in the reloaded scene
}

TEST_F(HUDTest, OnceLeavingBothButtonsAndThePanelsDoNothing) {
    Boot("hud");
    engine::Trace::ClearCaptured();
    Hud().ContinuarButton();
    Hud().ContinuarButton();
    Hud().RestartButton();
    // Still inside the 60 frames between the press and the transition, so the panel operations
    // below meet a leave that is pending.
    Frames(30);
    // A pause during the leaving wait would stop it for good behind the figure.
    Hud().StartPauseMenu();
    Hud().StartTutorial();
    EXPECT_FALSE(Hud().isInPause);
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
    // Brings the total to 70 frames, past the start of the transition at 60. One Up and one init
    // show that the second and third presses were dropped.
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
    // The target scene only has to exist for the change to be accepted, so the manager object
    // alone will do.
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
    // Activated directly instead of through Boot, which leaves the HUD without a transition to ask
    // for the change.
    ASSERT_TRUE(World().ActivateSceneNow("hud"));
    Frames(1);
    Hud().RestartButton();
    // The one-second wait takes 60 frames, and one more lets the scene change.
    Frames(61);
    EXPECT_TRUE(Logged("HUD: no scene transition; loading \"hud\" at once"));
    // One entry for the activation above and one for the reload.
    EXPECT_EQ(Count("scene hud"), 2);
}

TEST_F(HUDTest, EscapeOpensAndClosesThePauseMenuAndDoesNothingUnderTheOtherPanels) {
    const struct {
        const char* state;
        const char* before;  // the operation that leads there, or none for play
        bool paused;
        HUD::Shown shown;
        const char* controller;
        int pauseTriggers;
    } rows[] = {
        {"playing", nullptr, true, HUD::Shown::PauseMenu, "PauseShown", 1},
        {"paused", "StartPauseMenu", false, HUD::Shown::None, "Playing", 1},
        {"tutorial", "StartTutorial", true, HUD::Shown::Tutorial, "TutorialShown", 0},
        {"game over", "ShowGameOver", false, HUD::Shown::GameOver, "GameOverShown", 0},
        {"leaving", "RestartButton", false, HUD::Shown::None, "Gone", 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.state);
        World().Clear();
        engine::Time::SetTimeScale(1.0f);
        Boot("hud");
        Frames(1);
        if (row.before) {
            ASSERT_TRUE(Hud().CallOperation(row.before));
        }
        // Enough for a panel to finish animating, but short of the 60 frames after which a leave
        // starts its transition. In the leaving row Escape therefore arrives during the wait, and
        // the 40 frames after it end well before the change at 180, so the HUD examined is still
        // the one that is leaving.
        Frames(40);
        // Cleared after the preparing operation, so in the paused row the single Pause trigger
        // counted is the one that closes the menu.
        engine::Trace::ClearCaptured();
        PressEscape();
        Frames(40);
        EXPECT_EQ(Hud().isInPause, row.paused);
        EXPECT_EQ(engine::Time::TimeScale(), row.paused ? 0.0f : 1.0f);
        EXPECT_EQ(Hud().ShownPanel(), row.shown);
        EXPECT_EQ(State(), row.controller);
        EXPECT_EQ(Count("trigger HUD Pause"), row.pauseTriggers);
        EXPECT_FALSE(Engine().QuitRequested()) << "Escape never quits a minigame";
        // An empty string means that the time scale and the shown panel agree; otherwise the text
        // describes the mismatch.
        EXPECT_EQ(Hud().CheckPauseAgreesWithPanels(), "");
    }
}

TEST_F(HUDTest, LosingFocusOpensThePauseMenuInPlayAndKeepsAnyPauseThere) {
    const struct {
        const char* before;
        bool heldByTheHUD;  // else the platform holds the time itself
        HUD::Shown shown;
    } rows[] = {
        {nullptr, true, HUD::Shown::PauseMenu},
        {"StartPauseMenu", true, HUD::Shown::PauseMenu},  // not closed, as Escape would
        {"StartTutorial", true, HUD::Shown::Tutorial},
        {"ShowGameOver", false, HUD::Shown::GameOver},
        {"ContinuarButton", false, HUD::Shown::None},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.before ? row.before : "playing");
        World().Clear();
        engine::Time::SetTimeScale(1.0f);
        Boot("hud");
        Frames(1);
        if (row.before) {
            ASSERT_TRUE(Hud().CallOperation(row.before));
        }
        Frames(40);
        // The question itself acts: in play it opens the pause menu, and the answer tells whether
        // the HUD holds the pause. In the ContinuarButton row only 40 of the 60 waiting frames
        // have passed, so the HUD is still leaving.
        EXPECT_EQ(engine::IPauseTarget::AskActiveBackground(), row.heldByTheHUD);
        EXPECT_EQ(Hud().ShownPanel(), row.shown);
        EXPECT_EQ(Hud().CheckPauseAgreesWithPanels(), "");
    }
}

TEST_F(HUDTest, ThePauseButtonCannotBePressedWhileTheTutorialOrGameOverPanelShows) {
    Boot("hud");
    Frames(40);
    engine::Object* button = Find("HUD/TopBar/PauseButton");
    ASSERT_TRUE(button->IsOn()) << "shown in play";
    const engine::Vec2 at = button->Position().xy();  // a screen canvas: pixels already
    const std::string tap = "[{\"frame\": @1, \"tap\": [" + std::to_string(at.x) + ", " + std::to_string(at.y) + "]}]";
    // Proves that the position really hits the button. Without this, the tests below could find no
    // pause merely because the tap missed.
    RunScript(tap, 3);
    ASSERT_TRUE(Hud().isInPause) << "a finger on it pauses in play";

    const char* panels[] = {"StartTutorial", "ShowGameOver"};
    // The same button is tried by screen position and by object path, since both ways of pressing
    // have to be refused under a panel.
    const std::string presses[] = {tap, R"([{"frame": @1, "click": "HUD/TopBar/PauseButton"}])"};
    for (const char* panel : panels) {
        for (const std::string& press : presses) {
            SCOPED_TRACE(std::string(panel) + " " + press);
            World().Clear();
            engine::Time::SetTimeScale(1.0f);
            Boot("hud");
            Frames(1);
            ASSERT_TRUE(Hud().CallOperation(panel));
            Frames(40);
            // The tutorial panel pauses the game and the game-over panel does not, so the press is
            // checked against the state before it rather than a fixed value.
            const bool paused = Hud().isInPause;
            engine::Trace::ClearCaptured();
            RunScript(press, 3);
            Frames(10);
            EXPECT_EQ(Count("trigger HUD Pause"), 0);
            EXPECT_EQ(Hud().isInPause, paused);
            EXPECT_EQ(Hud().CheckPauseAgreesWithPanels(), "");
        }
    }
}

TEST_F(HUDTest, TheGameOverPanelShowsTheResultFrozenAndKeepsTheStagesBest) {
    // The stageID set here is the key under which the best is stored, as in the line "Practice 5".
    Write("stage", ManagerObject() + R"(, {"template": "HUD", "set": {".": {"Tarvelo.Common.HUD": {"stageID": "Practice"}}}})");
    const std::string store = dir_ + "/data/store.txt";
    ASSERT_FALSE(std::filesystem::exists(dir_ + "/data")) << "the data folder is made when first written";
    // Finds the text anew on each call, so it keeps working after the world is cleared and the
    // scene booted again.
    auto text = [this](const char* path) { return Find(std::string("HUD/GameOver/") + path)->FindComponent<engine::Text>()->GetText(); };

    Boot("stage");
    // The result has to be set before the panel is shown, because ShowGameOver takes the value and
    // its line at that moment.
    Hud().SetResult(5, "Stars: 5");
    Hud().ShowGameOver();
    EXPECT_EQ(text("Result"), "Stars: 5");
    EXPECT_EQ(text("Best"), "New best!");
    EXPECT_EQ(testing_support::ReadText(store), "Practice 5\n");
    // Play goes on behind the panel: a later result and a second game over change nothing.
    Hud().SetResult(9, "Stars: 9");
    Hud().ShowGameOver();
    EXPECT_EQ(text("Result"), "Stars: 5");
    EXPECT_EQ(testing_support::ReadText(store), "Practice 5\n");

    // The next run reads the file: a lower result shows the best, a higher one replaces it.
    const struct {
        int32_t result;
        const char* best;
        // The rows depend on each other through the stored best: 3 is below 5, 5 only equals it
        // and is no new best, and 6 replaces it. Reordering them changes the expected texts.
        const char* stored;
    } runs[] = {{3, "Best: 5", "Practice 5\n"}, {5, "Best: 5", "Practice 5\n"}, {6, "New best!", "Practice 6\n"}};
    for (const auto& run : runs) {
        SCOPED_TRACE(run.result);
        World().Clear();
        // Clearing the world drops the scene but not the store, so both are reset to stand for a
        // new run of the program.
        engine::KeyValueStore::Reset();
        Boot("stage");
        Hud().SetResult(run.result, "Stars");
        Hud().ShowGameOver();
        EXPECT_EQ(text("Best"), run.best);
        EXPECT_EQ(Hud().IsNewBest(), std::string(run.best) == "New best!");
        EXPECT_EQ(testing_support::ReadText(store), run.stored);
    }

    // A HUD without a stage keeps no record; without a result the panel's lines stay empty.
    World().Clear();
    Boot("hud");
    Hud().ShowGameOver();
    EXPECT_EQ(text("Result"), "");
    EXPECT_EQ(text("Best"), "");
    Hud().SetResult(7, "Stars: 7");  // too late: the panel shows already
    Hud().ShowGameOver();
    EXPECT_EQ(text("Result"), "");
    // Neither the missing result nor the late 7 reached the file; it still holds the 6 from the
    // last run above.
    EXPECT_EQ(testing_support::ReadText(store), "Practice 6\n");
}

TEST_F(HUDTest, AHUDWithoutItsPanelsIsRefusedAtLoad) {
    // The Animation and the myAnimation reference are given, so loading gets as far as the unset
    // gameOverMenu and names it.
    Write("bad", R"({"name": "HUD", "components": [{"type": "Animation", "controller": "hud"},
                    {"type": "Tarvelo.Common.HUD", "myAnimation": "HUD"}]})");
    EXPECT_FALSE(World().ActivateSceneNow("bad"));
    EXPECT_TRUE(Logged("scenes/bad.json: HUD: Tarvelo.Common.HUD.gameOverMenu: a required reference is not set"));
}

TEST_F(HUDTest, ALeaveThatNeverChangesTheSceneEndsAMonkeyRunWithTheFrameAndTheSeed) {
    Boot("hud");
    Frames(40);
    const int64_t pressed = engine::Time::FrameCount();
    Hud().RestartButton();
    Hud().StopAllRoutines();  // the leave's wait is lost: the scene would never change
    // The seed 9 returns in the failure text checked below.
    engine::MonkeyInput monkey(1.0f, 9);
    Engine().AddInputSource(&monkey);
    // Stops five frames short of the limit; the ten frames after it cross the limit and set off
    // the failure.
    Frames(HUD::kLeaveFrames - 5);
    EXPECT_EQ(monkey.Failure(), "") << "within the frames a leave may take";
    Frames(10);
    // The engine was given the address of a local, so it has to be removed before the test
    // returns.
    Engine().RemoveInputSource(&monkey);
    EXPECT_EQ(Engine().ExitCode(), 1);
    const std::string failure = monkey.Failure();
    // Searching backwards from position 0 can only match at the start, so this checks the prefix.
    EXPECT_EQ(failure.rfind("monkey check failed after frame ", 0), 0u) << failure;
    // The expected text has 301 written out, the first count past the limit, so it must change
    // together with kLeaveFrames.
    EXPECT_NE(failure.find(" (seed 9): HUD: restart pressed at frame " + std::to_string(pressed) +
                           " and the scene has not changed in 301 frames"),
              std::string::npos)
        << failure;
    EXPECT_TRUE(Logged(failure));
}

}  // namespace
}  // namespace shell_test
