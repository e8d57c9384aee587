// The touch-phase readers and their lock-out timer.
#include "engine/time/Time.h"
#include "framework/input/TouchInput.h"
#include "framework/input/TouchTimeInput.h"
#include "tests/framework/input/ReaderTest.h"

namespace input_tests {
namespace {

using Kestro::Inputs::TouchInput;
using Kestro::Inputs::TouchTimeInput;
using TouchInputTest = ReaderTest;

// A held finger that moves every frame, so each frame has a phase to report.
std::vector<Frame> Wiggle(const std::vector<std::string>& expect) {
    std::vector<Frame> frames;
    for (size_t i = 0; i < expect.size(); ++i) {
        // One pixel further each frame: 100, 101, 102. A finger that stood still would be
        // stationary, which TouchInput does not report.
        const float x = 100.0f + static_cast<float>(i);
        frames.push_back({i == 0 ? Down(0, x, 100) : Move(0, x, 100), expect[i]});
    }
    // The finger is still down after the last frame, so a caller that goes on with another case
    // must lift it.
    return frames;
}

// Holding still and cancelling are silent for this reader, unlike TouchTimeInput below, which has
// an event for both.
TEST_F(TouchInputTest, TouchInputReportsBeganMovedEnded) {
    Add<TouchInput>();
    Expect("phases", {{Down(0, 100, 100), "onTouch"},
                      {Nothing(), ""},
                      {Move(0, 120, 100), "onMovedTouch"},
                      {Up(0, 120, 100), "onEndedTouch"},
                      {Down(0, 100, 100), "onTouch"},
                      {Cancel(0), ""},
                      {Nothing(), ""}});
}

TEST_F(TouchInputTest, TouchTimeInputReportsEveryPhaseAndTheMouse) {
    Add<TouchTimeInput>();
    Expect("phases", {{Down(0, 100, 100), "onTouch"},
                      {Nothing(), "onStationaryTouch"},
                      {Move(0, 120, 100), "onMovedTouch"},
                      {Up(0, 120, 100), "onEndedTouch"},
                      {Down(0, 100, 100), "onTouch"},
                      {Cancel(0), "onCanceledTouch"},
                      {Nothing(), ""}});
    // The click counts once, in its own frame, and has no end event to match the one a finger
    // gives.
    Expect("mouse alone", {{Click(10, 10), "onTouch"}, {Nothing(), ""}});
    // A finger and the mouse in the same frame are two reports.
    Expect("touch and mouse", {{Both(Down(0, 100, 100), Click(100, 100)), "onTouch onTouch"}, {Up(0, 100, 100), "onEndedTouch"}});
}

// With the timer on, a report at frame 1 locks frames 2 and 3, where 0.033 s have passed. At frame
// 4 it is 0.05 s, more than 0.04, so the move is reported and the lock starts again, up to frame
// 7. Without the timer nothing counts the delay down, and the lock stays shut.
TEST_F(TouchInputTest, LockOutFollowsTheDelaySettings) {
    struct Case {
        const char* name;
        bool enable;
        float delay;
        std::vector<std::string> expect;
    };
    // 0.04 s is 2.4 frames of 1/60 s: locked for two frames after each report.
    const std::vector<Case> cases = {
        {"no delay: every frame", false, 0.0f, {"onTouch", "onMovedTouch", "onMovedTouch", "onMovedTouch"}},
        {"delay without the timer: the first report only", false, 0.04f, {"onTouch", "", "", "", "", ""}},
        {"delay with the timer", true, 0.04f, {"onTouch", "", "", "onMovedTouch", "", "", "onMovedTouch"}},
    };
    for (const Case& c : cases) {
        for (const bool timed : {false, true}) {
            // A new object for each run, so every reader starts unlocked and its settings are in
            // place before its first frame.
            engine::Object* o = World().CreateObject("Reader");
            if (timed) {
                auto* r = o->AttachComponent<TouchTimeInput>();
                r->enableTouchDelay = c.enable;
                r->touchDelay = c.delay;
            } else {
                auto* r = o->AttachComponent<TouchInput>();
                r->enableTouchDelay = c.enable;
                r->touchDelay = c.delay;
            }
            Expect(std::string(c.name) + (timed ? " (TouchTimeInput)" : " (TouchInput)"), Wiggle(c.expect));
            script_.Queue(Up(0, 0, 0));
            Frames(1);
            // Thrown away unchecked: whether lifting the finger raises onEndedTouch depends on the
            // lock at that moment, and the event must not show up in the next run.
            recorder_->Take();
            World().Destroy(o);
            Frames(1);
        }
    }
}

// The pause is 10 frames long, well over the 2.4 the delay lasts. Afterwards the full wait is
// still to come, two silent frames and a report on the third, so no paused frame was counted.
TEST_F(TouchInputTest, LockOutStandsStillWhilePaused) {
    auto* r = Add<TouchInput>();
    r->enableTouchDelay = true;
    r->touchDelay = 0.04f;
    Expect("report", Wiggle({"onTouch"}));
    // The scale belongs to the engine's clock and not to the reader, so it has to be set back
    // below. A failed check in Expect does not end the test, so that line is still reached.
    engine::Time::SetTimeScale(0.0f);
    std::vector<Frame> paused;
    // The finger moves in every paused frame, so silence can only come from the lock.
    for (int i = 0; i < 10; ++i) paused.push_back({Move(0, 200.0f + static_cast<float>(i), 100), ""});
    Expect("paused", paused);
    engine::Time::SetTimeScale(1.0f);
    Expect("running again", {{Move(0, 300, 100), ""}, {Move(0, 301, 100), ""}, {Move(0, 302, 100), "onMovedTouch"}});
}

}  // namespace
}  // namespace input_tests
