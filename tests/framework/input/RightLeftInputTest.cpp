// The screen-half reader: the last touch decides, x at half the width is the right half.
#include "framework/input/RightLeftInput.h"
#include "tests/framework/input/ReaderTest.h"

namespace input_tests {
namespace {

using Kestro::Inputs::RightLeftInput;
using RightLeftInputTest = ReaderTest;

// One row of the table. The name goes into the failure message, and the frames follow straight on
// from the row before, because one reader serves all rows.
struct Case {
    const char* name;
    std::vector<Frame> frames;
};

// Each row ends with its fingers lifted or cancelled, so no touch leaks into the next one. In the
// two-finger row, finger 0 goes up while finger 1, the last touch, is still held on the right, so
// that frame raises onRightTouch and no end event.
TEST_F(RightLeftInputTest, RaisesByPhaseAndHalfOfTheLastTouch) {
    // The screen is 540 pixels wide: 270 is the first column of the right half.
    const std::vector<Case> cases = {
        {"right half, began/held/moved/ended",
         {{Down(0, 270, 100), "onRightTouch onStartRightTouch"},
          {Nothing(), "onRightTouch"},
          {Move(0, 300, 120), ""},
          {Up(0, 300, 120), "onRightEndedTouch"},
          {Nothing(), ""}}},
        {"left half",
         {{Down(0, 269, 100), "onLeftTouch onStartLeftTouch"},
          {Nothing(), "onLeftTouch"},
          {Up(0, 269, 100), "onLeftEndedTouch"}}},
        {"ended on the other half than it began",
         {{Down(0, 100, 100), "onLeftTouch onStartLeftTouch"}, {Move(0, 400, 100), ""}, {Up(0, 400, 100), "onRightEndedTouch"}}},
        {"cancelled", {{Down(0, 400, 100), "onRightTouch onStartRightTouch"}, {Cancel(0), ""}, {Nothing(), ""}}},
        {"two fingers: only the last touch counts",
         {{Down(0, 100, 100), "onLeftTouch onStartLeftTouch"},
          {Down(1, 400, 100), "onRightTouch onStartRightTouch"},
          {Up(0, 100, 100), "onRightTouch"},
          {Nothing(), "onRightTouch"},
          {Up(1, 400, 100), "onRightEndedTouch"}}},
    };
    Add<RightLeftInput>();
    for (const Case& c : cases) Expect(c.name, c.frames);
}

TEST_F(RightLeftInputTest, TwoReadersRaiseTwice) {
    Add<RightLeftInput>("One");
    Add<RightLeftInput>("Two");
    // The events of one reader stay together: its held and start events come before those of the
    // other, not interleaved. Neither reader uses up the touch for the other.
    Expect("two readers", {{Down(0, 400, 100), "onRightTouch onStartRightTouch onRightTouch onStartRightTouch"},
                           {Up(0, 400, 100), "onRightEndedTouch onRightEndedTouch"}});
}

}  // namespace
}  // namespace input_tests
