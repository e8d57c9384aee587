// The swipe reader: directions, thresholds and angles, one swipe per touch, taps, the arrow keys.
#include "framework/input/SwipeInput.h"
#include "tests/framework/input/ReaderTest.h"

namespace input_tests {
namespace {

using Kestro::Inputs::SwipeInput;
using SwipeInputTest = ReaderTest;

// A name for the failure message and the frames of one gesture, from the first finger down to the
// last one gone.
struct Case {
    const char* name;
    std::vector<Frame> frames;
};

// The rows rely on the reader's default limits. The least distance shows in two of them: 100 to
// 120 is 20 pixels and swipes, 100 to 119 is 19 and stays a tap. The shallow diagonal moves by
// (86.6, -50), which is 30 degrees below the horizontal and 60 from the vertical, so it falls
// outside the 55 of the up/down test and counts as right.
TEST_F(SwipeInputTest, DirectionsThresholdsAndTaps) {
    const std::vector<Case> cases = {
        {"right", {{Down(0, 100, 500), ""}, {Move(0, 200, 500), "onRightSwipe"}, {Up(0, 200, 500), ""}}},
        {"left", {{Down(0, 300, 500), ""}, {Move(0, 200, 510), "onLeftSwipe"}, {Up(0, 200, 510), ""}}},
        {"up", {{Down(0, 300, 500), ""}, {Move(0, 300, 600), "onUpSwipe"}, {Up(0, 300, 600), ""}}},
        {"down", {{Down(0, 300, 500), ""}, {Move(0, 290, 400), "onDownSwipe"}, {Up(0, 290, 400), ""}}},
        // 40 degrees above the horizontal is within 55 of the vertical: the up/down test runs first.
        {"steep diagonal is vertical", {{Down(0, 100, 100), ""}, {Move(0, 176.6f, 164.3f), "onUpSwipe"}, {Up(0, 180, 160), ""}}},
        {"shallow diagonal is lateral", {{Down(0, 100, 100), ""}, {Move(0, 186.6f, 50), "onRightSwipe"}, {Up(0, 180, 50), ""}}},
        {"one swipe per touch",
         {{Down(0, 100, 500), ""}, {Move(0, 200, 500), "onRightSwipe"}, {Move(0, 200, 700), ""}, {Move(0, 0, 700), ""}, {Up(0, 0, 700), ""}}},
        {"exactly the least distance is a swipe and not a tap",
         {{Down(0, 100, 500), ""}, {Move(0, 120, 500), "onRightSwipe"}, {Up(0, 120, 500), ""}}},
        // A fresh touch starts from rest: the swipe before does not turn this tap into nothing.
        {"a tap after a swipe", {{Down(0, 300, 300), ""}, {Nothing(), ""}, {Up(0, 300, 300), "onTouch"}}},
        {"short of the least distance is a tap", {{Down(0, 100, 500), ""}, {Move(0, 119, 500), ""}, {Up(0, 119, 500), "onTouch"}}},
        {"a tap", {{Down(0, 100, 500), ""}, {Up(0, 100, 500), "onTouch"}}},
        {"a tap within one frame", {{Both(Down(0, 100, 500), Up(0, 100, 500)), ""}, {Nothing(), "onTouch"}}},
        {"a second finger is not tracked",
         {{Down(0, 100, 500), ""},
          {Down(1, 300, 300), ""},
          {Move(1, 300, 500), ""},
          {Up(0, 100, 500), "onTouch"},
          {Move(1, 300, 800), ""},
          {Up(1, 300, 800), ""}}},
        {"a cancelled touch", {{Down(0, 100, 500), ""}, {Cancel(0), ""}, {Nothing(), ""}}},
    };
    Add<SwipeInput>();
    // One reader runs all rows, so their order matters: the tap after a swipe proves something
    // only because the row before it ended in a swipe.
    for (const Case& c : cases) Expect(c.name, c.frames);
}

// With Left and Up together the vertical key wins. While a finger is down the arrows are ignored,
// and they do not spoil its tap either: lifting it still raises onTouch, and the next Right works
// again.
TEST_F(SwipeInputTest, ArrowKeysOnlyWithoutTouches) {
    Add<SwipeInput>();
    Expect("keys", {{Press("Up"), "onUpSwipe"},
                    {Both(Release("Up"), Press("Down")), "onDownSwipe"},
                    {Press("Right"), "onRightSwipe"},
                    {Press("Left"), "onLeftSwipe"},
                    {Both(Press("Left"), Press("Up")), "onUpSwipe"},
                    {Both(Down(0, 100, 100), Press("Right")), ""},
                    {Press("Right"), ""},
                    {Up(0, 100, 100), "onTouch"},
                    {Press("Right"), "onRightSwipe"}});
}

TEST_F(SwipeInputTest, AngleLimitsComeFromTheFields) {
    auto* swipe = Add<SwipeInput>();
    // Raised above the default, so the first move below, 23 pixels, is too short, though it would
    // have been a swipe before.
    swipe->minSwipeDistance = 50.0f;
    // Only exact verticals are up/down, laterals within 60 degrees.
    swipe->minAngleSwipeVertical = {-1.0f, -60.0f};
    // In both pairs x bounds the angle from the vertical and y the angle of a lateral swipe, each
    // from its minimum to its maximum.
    swipe->maxAngleSwipeVertical = {1.0f, 60.0f};
    // The second move ends (46, 38.6) from the start: about 60 pixels at 40 degrees. That is 50
    // from the vertical, which the default limits call up, but here it is far outside 1 degree and
    // within the lateral 60.
    Expect("steep diagonal is lateral now",
           {{Down(0, 100, 100), ""}, {Move(0, 123, 100), ""}, {Move(0, 146, 138.6f), "onRightSwipe"}, {Up(0, 140, 130), ""}});
    Expect("vertical", {{Down(0, 100, 100), ""}, {Move(0, 100, 40), "onDownSwipe"}, {Up(0, 100, 40), ""}});
}

TEST_F(SwipeInputTest, NoMovementIsNoSwipe) {
    auto* swipe = Add<SwipeInput>();
    // With a least distance of 0, standing still is no longer ruled out by length, so the reader
    // has to turn down a zero movement by itself.
    swipe->minSwipeDistance = 0.0f;
    Frames(1);
    // Called by scene data before anything moved: a zero distance has no angle.
    EXPECT_FALSE(swipe->UpDownSwipe());
    // Each check is called directly, without a touch, and must answer no instead of working out a
    // direction from a zero vector.
    EXPECT_FALSE(swipe->LateralSwipe());
    EXPECT_EQ(swipe->CheckLateralSwipe(), 0);
    EXPECT_EQ(recorder_->Take(), "");
}

}  // namespace
}  // namespace input_tests
