// The screen-point reader: one touch only, its position with z 0 when it begins and moves.
#include "framework/input/ScreenTouchInput.h"
#include "tests/framework/input/ReaderTest.h"

namespace input_tests {
namespace {

using ScreenTouchInputTest = ReaderTest;

TEST_F(ScreenTouchInputTest, ReportsASingleTouchAndIgnoresTwo) {
    Add<Kestro::Inputs::ScreenTouchInput>();
    Expect("single touch", {{Down(0, 10, 20), "onScreenTouchPosition(10,20,0)"},
                            {Nothing(), ""},
                            {Move(0, 30.5f, 40), "onScreenMovedPosition(30.5,40,0)"},
                            {Up(0, 30.5f, 40), ""},
                            {Nothing(), ""}});
    Expect("second finger", {{Down(0, 10, 20), "onScreenTouchPosition(10,20,0)"},
                             {Down(1, 300, 300), ""},
                             {Move(0, 50, 50), ""},
                             {Up(1, 300, 300), ""},
                             // Finger 1 has gone: finger 0 is alone again.
                             {Move(0, 60, 60), "onScreenMovedPosition(60,60,0)"},
                             {Up(0, 60, 60), ""}});
}

}  // namespace
}  // namespace input_tests
