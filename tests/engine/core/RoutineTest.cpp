// Timed routines and delayed calls against frames, the time scale and cancellation.
#include <string>
#include <vector>

#include "engine/core/Registry.h"
#include "engine/core/World.h"
#include "engine/time/Time.h"
#include "tests/support/EngineFixture.h"

namespace {

// Runs coroutines and named delayed calls on a test component and checks the exact frame at which
// each step happens. The component's methods append stamped lines to this shared log, and the
// tests step the world with Frames and compare the log or the call counter. The expected numbers
// rest on 60 frames to one second of game time. The time scale is static state, so tests that
// change it set it back to 1.
std::vector<std::string> gLog;

// Stamps a line with the current frame, so a comparison of the log checks the timing as well as
// the order.
std::string At(const std::string& what) { return what + "@" + std::to_string(engine::Time::FrameCount()); }

class Timed : public engine::Component {
public:
    double seconds = 1.0;
    int calls = 0;
    engine::RoutineHandle handle;

    engine::Routine WaitThenLog() {
        gLog.push_back(At("start"));
        co_await engine::Wait(seconds);
        gLog.push_back(At("after"));
    }
    engine::Routine FrameThenLog() {
        co_await engine::NextFrame();
        gLog.push_back(At("frame"));
    }
    // The stop comes while the body is still running, so it can only take hold at the following
    // co_await; the last line must not be reached.
    engine::Routine StopSelf() {
        gLog.push_back(At("a"));
        StopAllRoutines();
        co_await engine::NextFrame();
        gLog.push_back(At("never"));
    }
    // Switching the object off ends the routine in the same way: the line after Switch is still
    // logged, but the second wait does not return.
    engine::Routine DeactivateSelf() {
        co_await engine::NextFrame();
        GetObject().Switch(false);
        gLog.push_back(At("still-runs-to-its-wait"));
        co_await engine::NextFrame();
        gLog.push_back(At("never"));
    }
    void Tick() {
        ++calls;
        gLog.push_back(At("tick"));
    }
    // Cancels its own repetition while the call is being carried out, so the scheduler must cope
    // with its entry going away under it.
    void CancelFromInside() {
        ++calls;
        CancelCalls("CancelFromInside");
    }
    // CallLater, CallRepeating and CancelCalls find a method by these texts, so they must match
    // the names used in the tests.
    static void Describe(engine::TypeBuilder<Timed>& b) {
        b.Operation("Tick", &Timed::Tick).Operation("CancelFromInside", &Timed::CancelFromInside);
    }
};

class RoutineTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The log is global and would otherwise carry lines over from the test before.
        gLog.clear();
        t = World().CreateObject("timed")->AttachComponent<Timed>();
    }
    Timed* t = nullptr;
};

using Lines = std::vector<std::string>;

struct WaitCase {
    double seconds;
    float scale;
    int framesToResume;  // -1: never within 200 frames
};

// A wait ends on the first frame at which enough scaled time has passed, and takes at least one
// frame: 0.01 s is less than a frame and 0.0 s is nothing, yet both resume one frame on. At scale
// 0.5 one second takes 120 frames.
TEST_F(RoutineTest, WaitsLastWholeFramesOfScaledGameTime) {
    const WaitCase cases[] = {
        {1.0, 1.0f, 60}, {0.05, 1.0f, 3}, {0.0, 1.0f, 1}, {0.01, 1.0f, 1}, {1.0, 0.5f, 120}, {0.5, 0.0f, -1},
    };
    for (const WaitCase& c : cases) {
        gLog.clear();
        engine::Time::SetTimeScale(c.scale);
        t->seconds = c.seconds;
        // Frames keep counting from case to case, so the expected stamps are relative to this
        // start.
        const int64_t started = engine::Time::FrameCount();
        t->StartRoutine(t->WaitThenLog());
        ASSERT_EQ(gLog, Lines{"start@" + std::to_string(started)}) << "the body runs at once up to its first wait";
        // The limit of 200 frames leaves room for the longest finite case, 120 frames.
        for (int i = 0; i < 200 && gLog.size() < 2; ++i) Frames(1);
        if (c.framesToResume < 0) {
            EXPECT_EQ(gLog.size(), 1u) << c.seconds << " s at scale " << c.scale;
        } else {
            ASSERT_EQ(gLog.size(), 2u) << c.seconds << " s at scale " << c.scale;
            EXPECT_EQ(gLog[1], "after@" + std::to_string(started + c.framesToResume)) << c.seconds << " s at scale " << c.scale;
        }
        // The case at scale 0 is still waiting here and must be dropped by hand.
        t->StopAllRoutines();
    }
    engine::Time::SetTimeScale(1.0f);
}

TEST_F(RoutineTest, OneFrameWaitResumesEvenAtTimeScaleZero) {
    engine::Time::SetTimeScale(0.0f);
    t->StartRoutine(t->FrameThenLog());
    Frames(1);
    EXPECT_EQ(gLog, Lines{"frame@1"});
    engine::Time::SetTimeScale(1.0f);
}

TEST_F(RoutineTest, HandlesAreGenerationChecked) {
    engine::RoutineHandle h = t->StartRoutine(t->FrameThenLog());
    Frames(2);  // finished
    // Starts at frame 2 and waits 60 frames, hence after@62; the 61 frames below reach one frame
    // past that.
    t->StartRoutine(t->WaitThenLog());  // may reuse the slot
    t->StopRoutine(h);                  // stale: must not stop the new routine
    t->StopRoutine({});                 // empty
    Frames(61);
    EXPECT_EQ(gLog.back(), "after@62");
}

TEST_F(RoutineTest, StoppingItselfTakesEffectAtItsNextWait) {
    t->handle = t->StartRoutine(t->StopSelf());
    // StartRoutine returned after the body stopped itself: the handle is stale or stopped either way.
    Frames(3);
    EXPECT_EQ(gLog, Lines{"a@0"});
}

TEST_F(RoutineTest, RoutinesEndWithTheirObjectsActivityAndNeverResume) {
    t->StartRoutine(t->DeactivateSelf());
    Frames(3);
    // Switching the object on again must not revive the routine that ended with its activity.
    t->GetObject().Switch(true);
    Frames(3);
    EXPECT_EQ(gLog, Lines{"still-runs-to-its-wait@1"});
}

TEST_F(RoutineTest, StartingOnAnInactiveObjectRunsNothing) {
    t->GetObject().Switch(false);
    engine::RoutineHandle h = t->StartRoutine(t->WaitThenLog());
    EXPECT_FALSE(h);
    EXPECT_TRUE(gLog.empty());
}

// At 60 frames a second 0.5 s is 30 frames and 0.1 s is 6. The repeating call is made at frame 30,
// so its calls fall at 36, 42 and 48.
TEST_F(RoutineTest, DelayedCallsCountScaledTimeAndRepeatOnePeriodAfterTheStart) {
    t->CallLater("Tick", 0.5f);
    Frames(29);
    EXPECT_EQ(t->calls, 0);
    Frames(1);
    EXPECT_EQ(gLog, Lines{"tick@30"});
    gLog.clear();
    t->calls = 0;
    t->CallRepeating("Tick", 0.1f, 0.1f);
    Frames(18);
    EXPECT_EQ(gLog, (Lines{"tick@36", "tick@42", "tick@48"}));
    engine::Time::SetTimeScale(0.0f);
    Frames(30);
    EXPECT_EQ(t->calls, 3) << "delayed calls stand still at time scale 0";
    engine::Time::SetTimeScale(1.0f);
    t->CancelCalls("Tick");
    Frames(30);
    EXPECT_EQ(t->calls, 3);
}

// One second holds 100 periods of 0.01 s but only 60 frames, so some frames must make two calls
// rather than skip one.
TEST_F(RoutineTest, APeriodShorterThanAFrameRunsEveryDueCall) {
    t->CallRepeating("Tick", 0.01f, 0.01f);
    Frames(60);
    EXPECT_EQ(t->calls, 100);
}

TEST_F(RoutineTest, ARepeatingCallKeepsToItsFramesOverALongRun) {
    // 0.1 s is six frames; twenty thousand frames on, the calls still fall every sixth frame.
    t->CallRepeating("Tick", 0.1, 0.1);
    Frames(20000);
    // Call 3333 is due at frame 19998 and the next at 20004, so a schedule that drifted more than
    // two frames late would lose a call.
    EXPECT_EQ(t->calls, 20000 / 6);
}

TEST_F(RoutineTest, CancelByNameFromInsideTheCall) {
    t->CallRepeating("CancelFromInside", 0.0f, 0.01f);
    // Ten frames cover many periods of 0.01 s, so a count of 1 shows that the cancellation held.
    Frames(10);
    EXPECT_EQ(t->calls, 1);
    EXPECT_FALSE(t->IsCallPending("CancelFromInside"));
}

TEST_F(RoutineTest, DelayedCallsOfAnUnknownOperationAreLogged) {
    // No frame runs before the check: the name is looked up when the call is requested, not when
    // it falls due.
    t->CallLater("NoSuchThing", 0.1f);
    EXPECT_TRUE(Logged("no operation \"NoSuchThing\""));
}

TEST_F(RoutineTest, TimeScaleChangesAreTraced) {
    engine::Time::SetTimeScale(0.0f);
    engine::Time::SetTimeScale(0.0f);  // no change, no line
    engine::Time::SetTimeScale(1.0f);
    EXPECT_TRUE(Traced("0 timescale 0"));
    EXPECT_TRUE(Traced("0 timescale 1"));
}

}  // namespace

ENGINE_REGISTER_COMPONENT(Timed, "Test.Timed");
