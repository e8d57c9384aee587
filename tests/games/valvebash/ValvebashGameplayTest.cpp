// The leak-repair manager in the real scene, headless: the start sequence, touches on thieves and
// breaches, the leak sum and the drain, the end of the game (once), scoring by kind, an exhausted
// breach pool and a restart from the pause menu.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "basegames/whacamole/WhacAmoleCore.h"
#include "basegames/whacamole/WhacAmoleStatus.h"
#include "engine/animation/Animation.h"
#include "engine/camera/Camera.h"
#include "engine/core/Object.h"
#include "engine/input/Input.h"
#include "engine/app/Engine.h"
#include "engine/camera/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/time/Time.h"
#include "engine/ui/Text.h"
#include "framework/input/StandardInput.h"
#include "framework/tools/Bar.h"
#include "framework/tools/ShakeCamera.h"
#include "games/valvebash/ValvebashGameplay.h"
#include "shell/Counter.h"
#include "shell/HUD.h"
#include "tests/games/valvebash/ValvebashFixture.h"

namespace valvebash_test {
namespace {

using Kestro::BaseGames::WhacAmole::Spot;
using Kestro::BaseGames::WhacAmole::WhacAmoleStatus;
using Tarvelo::Common::Counter;
using Tarvelo::Common::HUD;
using Tarvelo::Valvebash::Breach;
using Tarvelo::Valvebash::Huachicolero;
using Tarvelo::Valvebash::ValvebashGameplay;

int Count(const std::vector<std::string>& lines, const std::string& text) {
    return static_cast<int>(std::count(lines.begin(), lines.end(), text));
}

// Counts log lines that hold the text anywhere, whereas Count needs the whole line to be equal. A
// line that holds it twice still counts once.
int LoggedCount(const std::string& text) {
    int n = 0;
    for (const std::string& l : engine::Log::Captured()) n += l.find(text) != std::string::npos ? 1 : 0;
    return n;
}

/// Taps a world point at one frame through the engine's input, as a finger would.
struct TapAt : engine::InputSource {
    int64_t frame = -1;
    engine::Vec2 at{};
    // The finger goes down on the chosen frame and up on the next, so the source must stay
    // registered for both. Set the frame to a coming one before adding the source.
    void Feed(int64_t f) override {
        if (f == frame) engine::Input::FingerDown(3, at);
        if (f == frame + 1) engine::Input::FingerUp(3, at);
    }
};

struct EndCounter {
    int ended = 0;
    void Ended() { ++ended; }
};

// Loads the real scene for each test and keeps pointers to its manager, HUD and fuel bar. They
// belong to that one load: after a scene reload they must be looked up again.
class ValvebashGameplayTest : public ValvebashTest {
protected:
    void SetUp() override {
        ValvebashTest::SetUp();
        // Made before the scene is activated, so that a manager is already there when the scene
        // starts its ambient sound and music.
        MakeSoundManager();
        ASSERT_TRUE(World().ActivateSceneNow("Valvebash"));
        gameplay = World().FindObject("Valvebash")->FindComponent<ValvebashGameplay>();
        hud = World().FindObject("HUD")->FindComponent<HUD>();
        bar = World().FindPath("GameUI/FuelBar")->FindComponent<Kestro::Tools::Bar>();
        // Two frames bring the scene to its tutorial, where the time scale is 0.
        Frames(2);
    }
    void TearDown() override {
        // The time scale is global and the tutorial and pause menu set it to 0; without the reset
        // a test that ends paused could hand a stopped clock to the next.
        engine::Time::SetTimeScale(1.0f);
        ValvebashTest::TearDown();
    }
    /// Closes the tutorial panel and runs the countdown to its end: the base game plays.
    void Play() {
        // Closing the tutorial puts the time scale back to 1, which lets the countdown move; the
        // wait gives up after 400 frames.
        hud->DisableTutorial();
        ASSERT_TRUE(RunUntil([&] { return gameplay->Whacamole()->Status() == WhacAmoleStatus::Playing; }, 400));
    }
    // Reads the on-screen counter of one kind. The index goes straight into kKindWords, so the -1
    // that KindIndex gives for an unknown name must not be passed.
    std::string Label(int kind) {
        return World().FindPath("GameUI/Counters/" + std::string(ValvebashGameplay::kKindWords[kind]) + "/Count")
            ->FindComponent<engine::Text>()
            ->GetText();
    }

    ValvebashGameplay* gameplay = nullptr;
    HUD* hud = nullptr;
    Kestro::Tools::Bar* bar = nullptr;
};

TEST_F(ValvebashGameplayTest, TheSceneStartsPausedOnTheTutorialAndTheCountdownEndsOnceIntoPlay) {
    const std::vector<std::string> sounds = TraceOf("sound");
    EXPECT_EQ(Count(sounds, "ambient Forest2"), 1);
    EXPECT_EQ(Count(sounds, "music Rich_music"), 1);
    EXPECT_TRUE(Traced("trigger Counter start"));
    EXPECT_TRUE(Traced("trigger HUD StartTutorial"));
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
    EXPECT_EQ(gameplay->enemiesDefeated, (std::vector<int32_t>{0, 0, 0, 0}));
    EXPECT_EQ(gameplay->Whacamole()->Status(), WhacAmoleStatus::Off);
    // Paused: the countdown waits.
    Frames(600);
    EXPECT_EQ(gameplay->Whacamole()->Status(), WhacAmoleStatus::Off);

    EndCounter ends;
    // Subscribed while the game is still paused, so the first end cannot be missed. The counter is
    // a local and the event is static, hence the unsubscribe below.
    Counter::OnCounterEnded.Subscribe(Counter::EndCounter::Bind<&EndCounter::Ended>(&ends));
    hud->DisableTutorial();
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
    ASSERT_TRUE(RunUntil([&] { return ends.ended > 0; }, 400));
    EXPECT_EQ(gameplay->Whacamole()->Status(), WhacAmoleStatus::Playing);
    // A countdown that looped would raise its end again within these frames and push the count
    // past 1.
    Frames(600);
    EXPECT_EQ(ends.ended, 1);
    Counter::OnCounterEnded.Unsubscribe(Counter::EndCounter::Bind<&EndCounter::Ended>(&ends));

    // A finger on a thief is one hit: one reader turns it into onSpaceTouch, or taps would count twice.
    EventLog events;
    Spot* spot = World().FindObject("Spot (1)")->FindComponent<Spot>();
    // The game has been playing for a while and may have used this spot, so it is released before
    // the test sets its own thief there.
    spot->Release();
    Huachicolero* thief = Release("ValvebashThief_fortachon", *spot);
    Frames(30);
    engine::Camera* camera = engine::Camera::Main();
    ASSERT_NE(camera, nullptr);
    EXPECT_NE(camera->FindComponent<Kestro::Tools::ShakeCamera>(), nullptr) << "the main camera shakes";
    TapAt tap;
    // The finger goes down on the next frame and up on the one after; the three frames run below
    // cover both.
    tap.frame = engine::Time::FrameCount() + 1;
    // Aims 0.8 above the thief's position and converts the point to screen coordinates, the form
    // in which the tap is fed to the input.
    const engine::Vec3 chest = camera->WorldToScreen(thief->GetObject().Position() + engine::Vec3{0.0f, 0.8f, 0.0f});
    tap.at = {chest.x, chest.y};
    Engine().AddInputSource(&tap);
    Frames(3);
    // The engine was given a pointer to a local, so the source has to be taken out before the test
    // returns.
    Engine().RemoveInputSource(&tap);
    EXPECT_EQ(events.beaten, 1);
    EXPECT_EQ(thief->HitsCounter(), thief->HitsToDefeat() - 1);
}

TEST_F(ValvebashGameplayTest, TheLeakSumDrainsTheBarAtEachTickAndReturnsToExactlyZero) {
    // Sets the drain to one tick a second, which the frame limits below rely on.
    SetField(*gameplay, "reductionFrequence", "1");
    // No countdown, so no thief comes to add breaches of its own.
    World().FindObject("Counter")->FindComponent<engine::Animation>()->SetEnabled(false);
    hud->DisableTutorial();
    // Raised straight on the static event, with no breach object behind it: the manager keeps its
    // sum and its count of open breaches from the events alone.
    Breach::OnStartLeak.Raise(0.05f);
    Breach::OnStartLeak.Raise(0.1f);
    EXPECT_EQ(gameplay->OpenBreaches(), 2);
    std::vector<float> fills;
    for (int tick = 0; tick < 3; ++tick) {
        // Waits for the first drop below the last recorded level, or below a full bar in the first
        // round. The 70 frames leave a little room over the 60 or so of a tick.
        ASSERT_TRUE(RunUntil([&] { return bar->FillAmount() < (fills.empty() ? 1.0f : fills.back()); }, 70));
        fills.push_back(bar->FillAmount());
    }
    // The open leaks add up to 0.05 + 0.1 = 0.15, taken off at each tick: 1 to 0.85, 0.70 and
    // 0.55. Once the 0.05 leak is fixed, 0.1 is left and the next tick gives 0.45.
    EXPECT_NEAR(fills[0], 0.85f, 1e-5f);
    EXPECT_NEAR(fills[1], 0.70f, 1e-5f);
    EXPECT_NEAR(fills[2], 0.55f, 1e-5f);
    Breach::OnLeakFixed.Raise(0.05f);
    const int before = engine::Time::FrameCount();
    ASSERT_TRUE(RunUntil([&] { return bar->FillAmount() < fills.back(); }, 70));
    EXPECT_NEAR(bar->FillAmount(), 0.45f, 1e-5f);
    EXPECT_LE(engine::Time::FrameCount() - before, 61) << "about a second between ticks";
    // Runs about a third of a second into the next tick, so the timer holds a partial value above
    // 0.3 when the last leak is fixed.
    Frames(20);
    Breach::OnLeakFixed.Raise(0.1f);
    // 0.05 + 0.1 - 0.05 - 0.1 is not 0 in 32-bit floats; with no breach open the sum is 0 exactly.
    EXPECT_EQ(gameplay->CumulativeMultiplier(), 0.0f);
    EXPECT_EQ(gameplay->OpenBreaches(), 0);
    const float partial = gameplay->ReductionFreqCounter();
    EXPECT_GT(partial, 0.3f);
    const float left = bar->FillAmount();
    // Long enough for several ticks. The exact comparisons after it show that with no breach open
    // neither the bar nor the timer moves at all.
    Frames(300);
    EXPECT_EQ(bar->FillAmount(), left);
    EXPECT_EQ(gameplay->ReductionFreqCounter(), partial) << "the timer keeps its partial value";
}

TEST_F(ValvebashGameplayTest, AnEmptyBarWhilePlayingEndsTheGameOnceAndLateThievesReleaseNothing) {
    Play();
    // Clears what the countdown and the start of play traced, so the counts below cover the end of
    // the game alone.
    engine::Trace::ClearCaptured();
    // Less is left than one tick of the 0.1 leak takes, so the first tick empties the bar.
    bar->SetFillAmount(0.05f);
    Breach::OnStartLeak.Raise(0.1f);
    ASSERT_TRUE(RunUntil([&] { return gameplay->IsGameOver(); }, 60));
    EXPECT_EQ(gameplay->Whacamole()->Status(), WhacAmoleStatus::Off);
    EXPECT_TRUE(World().FindPath("HUD/GameOver")->SwitchedOn());
    // Ticks go on over the empty bar; the end is not repeated.
    Frames(300);
    EXPECT_EQ(LoggedCount("GameOver"), 1);
    EXPECT_EQ(Count(TraceOf("sound"), "ui fd1"), 1);
    EXPECT_EQ(Count(TraceOf("trigger"), "HUD Down"), 1);
    // A thief that ends its appearance after the end finds the base game off.
    const int32_t releases = gameplay->Whacamole()->Core()->ReleasesCounter();
    Huachicolero::OnHuachicoleroDisabled.Raise();
    Frames(300);
    EXPECT_EQ(gameplay->Whacamole()->Core()->ReleasesCounter(), releases);
    EXPECT_EQ(gameplay->Whacamole()->Status(), WhacAmoleStatus::Off);
    EXPECT_EQ(gameplay->Whacamole()->ActiveEnemies(), 0);
}

TEST_F(ValvebashGameplayTest, AnEmptyBarDuringABreakWaitsForTheFirstTickOfPlay) {
    Play();
    auto* core = gameplay->Whacamole()->Core();
    // The wave's releases counted (no spot need be free), then the wave check: a break.
    while (core->ReleasesCounter() < static_cast<int32_t>(core->EnemyReleasesPerWave())) core->InstantiateEnemy({});
    gameplay->Whacamole()->CheckForWaveUpdate();
    ASSERT_EQ(gameplay->Whacamole()->Status(), WhacAmoleStatus::Break);
    // The bar is empty and a leak is open, so the status is the one thing that holds the end back.
    // The 60 frames of break must not end the game, while 40 frames of play must.
    bar->SetFillAmount(0.0f);
    Breach::OnStartLeak.Raise(0.1f);
    Frames(60);
    EXPECT_FALSE(gameplay->IsGameOver());
    ASSERT_TRUE(RunUntil([&] { return gameplay->Whacamole()->Status() == WhacAmoleStatus::Playing; }, 400));
    ASSERT_TRUE(RunUntil([&] { return gameplay->IsGameOver(); }, 40));
}

TEST_F(ValvebashGameplayTest, DefeatsAreCountedByTheFirstKindWordInTheName) {
    // These indexes are also the positions in enemiesDefeated and in the labels, so reordering the
    // kinds would move the scores to other counters.
    EXPECT_EQ(ValvebashGameplay::KindIndex("ValvebashThief_Valiente(Clone)"), 0);
    EXPECT_EQ(ValvebashGameplay::KindIndex("ValvebashThief_cavaducto(Clone)"), 1);
    EXPECT_EQ(ValvebashGameplay::KindIndex("ValvebashThief_fortachon(Clone)"), 2);
    EXPECT_EQ(ValvebashGameplay::KindIndex("ValvebashThief_cuelloblanco(Clone)"), 3);
    EXPECT_EQ(ValvebashGameplay::KindIndex("cavaducto Valiente"), 0) << "Valiente is tested first";
    EXPECT_EQ(ValvebashGameplay::KindIndex("Bandido"), -1);
    EXPECT_EQ(ValvebashGameplay::KindIndex("valiente"), -1) << "case-sensitive";

    const struct {
        const char* name;
        std::vector<int32_t> after;
    } defeats[] = {
        {"ValvebashThief_cavaducto(Clone)", {0, 1, 0, 0}},
        {"Valiente y cavaducto", {1, 1, 0, 0}},
        {"Bandido", {1, 1, 0, 0}},
        {"ValvebashThief_cuelloblanco(Clone)", {1, 1, 0, 1}},
        {"ValvebashThief_cavaducto(Clone)", {1, 2, 0, 1}},
    };
    // The counts carry over from row to row, so the order of the table matters: the last row takes
    // index 1 from 1 to 2. "Bandido" has its name logged but leaves the four counts as they were.
    for (const auto& d : defeats) {
        Huachicolero::OnHuachiGotDefeated.Raise(d.name);
        EXPECT_TRUE(Logged(std::string("name: ") + d.name));
        EXPECT_EQ(gameplay->enemiesDefeated, d.after) << d.name;
    }
    EXPECT_EQ(Label(0), "1");
    EXPECT_EQ(Label(1), "2");
    EXPECT_EQ(Label(2), "0");
    EXPECT_EQ(Label(3), "1");
}

// Goes through one thief and one breach in sequence, raising the touch events directly so that
// neither the camera nor the hit test plays a part. Later steps build on earlier ones: the repair
// progress and the count of hits carry on to the end.
TEST_F(ValvebashGameplayTest, TouchesHitThievesAndHoldBreachesUntilTheFingerLifts) {
    Play();
    EventLog events;
    Spot* spot = World().FindObject("Spot (4)")->FindComponent<Spot>();
    spot->Release();
    Huachicolero* thief = Release("ValvebashThief_fortachon", *spot);
    auto* shake = World().FindObject("Main Camera")->FindComponent<Kestro::Tools::ShakeCamera>();
    // Starts the trace afresh, so the punch, repair and splash counts below come from this test's
    // own actions.
    engine::Trace::ClearCaptured();
    Kestro::StandardInput::onSpaceTouch.Raise(&thief->GetObject());
    EXPECT_EQ(events.beaten, 1);
    EXPECT_TRUE(shake->IsShaking());
    EXPECT_EQ(Count(TraceOf("sound"), "sfx RealisticPunch"), 1);

    // The pipe breaks; a hold on the breach repairs it only while the finger is down.
    Huachicolero::OnTubeBroken.Raise(*spot);
    ASSERT_EQ(gameplay->OpenBreaches(), 1);
    Breach* breach = nullptr;
    std::vector<engine::Object*> breaches;
    World().FindObjectsWithTag("Breach", breaches);
    // A single tagged object shows that the break opened one breach; the pointer taken from it
    // serves for the holds that follow.
    ASSERT_EQ(breaches.size(), 1u);
    breach = breaches[0]->FindComponent<Breach>();
    Kestro::StandardInput::onSpaceTouch.Raise(&breach->GetObject());
    EXPECT_EQ(gameplay->CurrentlyHoldingBreach(), breach);
    // Thirty held frames give about 0.5 of progress, so progress grows by roughly 1 in 60 frames.
    Frames(30);
    Kestro::StandardInput::onEndedTouch.Raise();
    const float held = breach->RepairmentProgress();
    EXPECT_NEAR(held, 0.5f, 0.02f);
    // The progress must stay exactly where the finger left it: it neither grows nor falls back
    // without a hold.
    Frames(60);
    EXPECT_EQ(breach->RepairmentProgress(), held);
    // A hold whose finger's end went unseen stops when the next touch begins, here on the thief.
    Kestro::StandardInput::onSpaceTouch.Raise(&breach->GetObject());
    Frames(6);
    // No end of touch is raised before this one. The touch has to do two things: let go of the
    // breach, seen in the unchanged progress, and hit the thief, seen in the second beaten event.
    Kestro::StandardInput::onSpaceTouch.Raise(&thief->GetObject());
    const float stopped = breach->RepairmentProgress();
    Frames(30);
    EXPECT_EQ(breach->RepairmentProgress(), stopped);
    EXPECT_EQ(events.beaten, 2);
    Kestro::StandardInput::onSpaceTouch.Raise(&breach->GetObject());
    // The repair picks up from the progress kept so far. When the breach closes, it must leave
    // both the count of open breaches and the leak sum at zero.
    ASSERT_TRUE(RunUntil([&] { return !breach->IsOpen(); }, 120));
    EXPECT_EQ(gameplay->OpenBreaches(), 0);
    EXPECT_EQ(gameplay->CumulativeMultiplier(), 0.0f);
    // The repair shows in the trace; the debug log keeps only the game's own lines.
    EXPECT_EQ(Count(TraceOf("repair"), "ValvebashBreach(Clone)"), 1);
    EXPECT_FALSE(Logged("fixed"));
    // The stain and its splash follow every break.
    Frames(15);
    EXPECT_EQ(Count(TraceOf("sound"), "sfx Splash"), 1);

    // Objects with other tags, or with a tag but not the component, are not hit.
    engine::Object* rock = World().CreateObject("Rock");
    Kestro::StandardInput::onSpaceTouch.Raise(rock);
    rock->SetTag("Enemy");
    Kestro::StandardInput::onSpaceTouch.Raise(rock);
    EXPECT_TRUE(Logged("Rock: tagged \"Enemy\" without a Tarvelo.Valvebash.Huachicolero"));
    Kestro::StandardInput::onSpaceTouch.Raise(nullptr);
    EXPECT_EQ(events.beaten, 2);
}

TEST_F(ValvebashGameplayTest, TheCameraShakeNeverShowsTheEdgeOfTheBackground) {
    Play();
    engine::Camera* camera = engine::Camera::Main();
    ASSERT_NE(camera, nullptr);
    auto* shake = camera->GetObject().FindComponent<Kestro::Tools::ShakeCamera>();
    ASSERT_NE(shake, nullptr);
    // With no shake strength the edge checks below would pass without the camera having moved.
    ASSERT_GT(shake->hardeness, 0.0f);
    // The resting position is read before the first hit; offsets and the final return are measured
    // from it.
    const engine::Vec3 rest = camera->GetObject().Position();
    // The view extends half its size to either side of the camera, so position plus or minus these
    // halves gives the visible edges.
    const float halfWidth = 0.5f * camera->ViewWidth();
    const float halfHeight = 0.5f * camera->ViewHeight();
    const engine::Bounds background = World().FindObject("Background")->FindComponent<engine::Sprite>()->GetBounds();
    // The pipes run from edge to edge of the screen: their ends stay out of sight too.
    std::vector<engine::Bounds> pipes;
    for (const char* pipe : {"Pipeline/Pipe Top", "Pipeline/Pipe Bottom"}) {
        pipes.push_back(World().FindPath(pipe)->FindComponent<engine::Sprite>()->GetBounds());
    }
    Spot* spot = World().FindObject("Spot (1)")->FindComponent<Spot>();
    spot->Release();
    Huachicolero* thief = Release("ValvebashThief_fortachon", *spot);
    int shaken = 0;
    engine::Vec2 widest{};
    for (int hit = 0; hit < 4; ++hit) {
        Kestro::StandardInput::onSpaceTouch.Raise(&thief->GetObject());
        // Checks the edges at up to 12 frames of each of the four shakes, and counts those frames
        // in shaken over all hits. The IsShaking test stops a round early when its shake has
        // ended.
        for (int f = 0; f < 12 && shake->IsShaking(); ++f, ++shaken) {
            const engine::Vec3 at = camera->GetObject().Position();
            widest.x = std::max(widest.x, std::abs(at.x - rest.x));
            widest.y = std::max(widest.y, std::abs(at.y - rest.y));
            const engine::Vec3 lo = background.Min();
            const engine::Vec3 hi = background.Max();
            EXPECT_LE(lo.x, at.x - halfWidth);
            EXPECT_GE(hi.x, at.x + halfWidth);
            EXPECT_LE(lo.y, at.y - halfHeight);
            EXPECT_GE(hi.y, at.y + halfHeight);
            // The pipes are checked in x only, since it is their left and right ends that must
            // stay hidden.
            for (const engine::Bounds& p : pipes) {
                EXPECT_LE(p.Min().x, at.x - halfWidth);
                EXPECT_GE(p.Max().x, at.x + halfWidth);
            }
            Frames(1);
        }
    }
    // Shows that the loop really checked something: more than 20 of at most 48 frames were shaken.
    // The largest offset in x must then lie between half the strength and the full strength; at a
    // strength of 0.2, between 0.1 and 0.2.
    EXPECT_GT(shaken, 20);
    EXPECT_GT(widest.x, 0.5f * shake->hardeness) << "the camera did move";
    EXPECT_LE(widest.x, shake->hardeness + 1e-5f);
    EXPECT_LE(widest.y, shake->hardeness + 1e-5f);
    // Gives the last shake time to end, after which the camera must be back at exactly its old x,
    // with no drift left from four shakes.
    Frames(20);
    EXPECT_EQ(camera->GetObject().Position().x, rest.x);
}

TEST_F(ValvebashGameplayTest, AnExhaustedBreachPoolSkipsTheBreachAndTheGameGoesOn) {
    Play();
    auto* pool = World().FindObject("Valvebash")->FindComponent<Tarvelo::Valvebash::BreachPool>();
    // Stops the pool from growing, so it can hand out no more breaches than its present size.
    pool->canSpawn = false;
    const int32_t size = pool->Size();
    Spot* spot = World().FindObject("Spot (0)")->FindComponent<Spot>();
    // Runs one time more than the pool has breaches. With a size of 5 that is 6 breaks: 5 open
    // breaches, one log line for the break that got none, and 6 splashes, since the splash does
    // not depend on a breach.
    for (int i = 0; i <= size; ++i) Huachicolero::OnTubeBroken.Raise(*spot);
    EXPECT_EQ(gameplay->OpenBreaches(), size);
    EXPECT_EQ(LoggedCount("Valvebash: no free breach in the pool"), 1);
    for (int i = 0; i < 120; ++i) {
        bar->SetFillAmount(1.0f);  // this many leaks would empty it in a few ticks
        Frames(1);
    }
    EXPECT_EQ(gameplay->Whacamole()->Status(), WhacAmoleStatus::Playing);
    EXPECT_EQ(Count(TraceOf("sound"), "sfx Splash"), size + 1);
}

TEST_F(ValvebashGameplayTest, ARestartFromThePauseMenuReloadsTheSceneRunning) {
    Play();
    hud->StartPauseMenu();
    ASSERT_EQ(engine::Time::TimeScale(), 0.0f);
    // Called while the pause menu holds the time scale at 0. Restart has to bring it back to 1
    // itself, and at once, as no frame runs before the check.
    gameplay->Restart();
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
    // The reload takes effect during this frame, not inside Restart.
    Frames(1);
    int scenes = 0;
    for (const std::string& s : TraceOf("scene")) scenes += s == "Valvebash" ? 1 : 0;
    EXPECT_EQ(scenes, 2) << "the first load and the reload";
    // Looked up by name again because gameplay still holds the address from the first load; from
    // here on it is compared and not used.
    auto* fresh = World().FindObject("Valvebash")->FindComponent<ValvebashGameplay>();
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(fresh, gameplay);
    // The new scene pauses for its own tutorial, as a first start does.
    Frames(2);
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
    // The touch event is static and lives through the reload. A handler left by the old manager
    // would make the count 2, and touches would also reach a manager that is gone.
    EXPECT_EQ(Kestro::StandardInput::onSpaceTouch.Count(), 1u) << "the old manager let go of its handlers";
}

}  // namespace
}  // namespace valvebash_test
