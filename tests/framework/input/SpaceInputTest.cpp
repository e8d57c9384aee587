// The readers that pick objects: a 3D ray from the camera (SpaceInput, SpaceInput1 and the testing
// reader's mouse) and a 2D point query (Touch2DInput).
#include "engine/camera/Camera.h"
#include "engine/physics/BoxShape3D.h"
#include "engine/physics/CircleShape2D.h"
#include "framework/input/SpaceInput.h"
#include "framework/input/SpaceInput1.h"
#include "framework/input/TestingInput.h"
#include "framework/input/Touch2DInput.h"
#include "tests/framework/input/ReaderTest.h"

namespace input_tests {
namespace {

// Both kinds of target stand in one scene, so the ray readers and the point reader can be tested
// with the same camera.
class PickTest : public ReaderTest {
protected:
    void SetUp() override {
        ReaderTest::SetUp();
        engine::Object* cam = World().CreateObject("Main Camera");
        // The camera stands in front of the crate on the z axis, so a ray through the screen's
        // centre meets the face towards it. That is why the hit point expected below is (0,0,-0.5)
        // and not the crate's own position.
        cam->SetPosition({0, 0, -10});
        camera_ = cam->AttachComponent<engine::Camera>();
        // A crate at the centre for the 3D ray, a ball up and right for the 2D query.
        engine::Object* crate = World().CreateObject("Crate");
        crate->AttachComponent<engine::BoxShape3D>();
        engine::Object* ball = World().CreateObject("Ball");
        ball->SetPosition({1, 1, 0});
        ball->AttachComponent<engine::CircleShape2D>();
        Frames(1);
        // Projected instead of written as numbers, so the 2D cases follow the camera's view. The
        // camera must be in place first.
        ballScreen_ = camera_->WorldToScreen({1, 1, 0}).xy();
    }
    // Borrowed from the object in the world; the fixture never deletes it.
    engine::Camera* camera_ = nullptr;
    engine::Vec2 ballScreen_{};
    // The screen's centre: 540 x 960.
    static constexpr float cx = 270, cy = 480;
};


// Both readers must pass the same frames. The object is looked up when the touch begins, while the
// end is reported even if nothing was hit. With two fingers down there is no pick and no end, and
// the finger that remains reports its end alone.
TEST_F(PickTest, SpaceInputsRaiseTheObjectAndPointUnderABeganTouch) {
    for (const bool second : {false, true}) {
        engine::Object* reader = World().CreateObject("Reader");
        if (second) reader->AttachComponent<Kestro::Inputs::SpaceInput1>();
        else reader->AttachComponent<Kestro::Inputs::SpaceInput>();
        const std::string which = second ? "SpaceInput1: " : "SpaceInput: ";
        Expect(which + "on the crate", {{Down(0, cx, cy), "onSpaceTouch(Crate) onSpaceTouchPosition(0,0,-0.5)"},
                                        {Move(0, cx + 40, cy), ""},
                                        {Up(0, cx + 40, cy), "onEndedTouch"}});
        Expect(which + "over nothing", {{Down(0, 20, 20), ""}, {Nothing(), ""}, {Up(0, 20, 20), "onEndedTouch"}});
        Expect(which + "two fingers", {{Down(0, 20, 20), ""},
                                       {Down(1, cx, cy), ""},
                                       {Up(0, 20, 20), ""},
                                       {Up(1, cx, cy), "onEndedTouch"}});
        // The first reader has to go before the second is made, or both would answer the same
        // touches and each event would come twice.
        World().Destroy(reader);
        Frames(1);
    }
}

// Losing the main camera stops the picking but not the end event, which needs no ray.
TEST_F(PickTest, WithoutAMainCameraNothingIsPicked) {
    Add<Kestro::Inputs::SpaceInput>();
    Add<Kestro::Inputs::Touch2DInput>("Reader 2D");
    // Only the flag is cleared. The camera object stays, so the readers must look for a main
    // camera and not for just any camera.
    camera_->isMain = false;
    Expect("no camera", {{Down(0, cx, cy), ""}, {Up(0, cx, cy), "onEndedTouch"}});
    // The single onEndedTouch comes from SpaceInput, as both readers are listening and
    // Touch2DInput raises nothing when a touch ends.
    Expect("no camera, 2D", {{Down(0, ballScreen_.x, ballScreen_.y), ""}, {Up(0, ballScreen_.x, ballScreen_.y), "onEndedTouch"}});
}

TEST_F(PickTest, Touch2DInputQueriesThePointOfABeganTouch) {
    Add<Kestro::Inputs::Touch2DInput>();
    const float bx = ballScreen_.x, by = ballScreen_.y;
    Expect("on the ball", {{Down(0, bx, by), "on2DTouch(Ball)"}, {Move(0, bx + 5, by), ""}, {Up(0, bx + 5, by), ""}});
    Expect("beside it", {{Down(0, bx + 150, by), ""}, {Up(0, bx + 150, by), ""}});
    // Finger 1 begins on the ball but is not alone, so nothing is picked. Both are lifted in one
    // frame, which leaves no frame with a single finger.
    Expect("two fingers", {{Down(0, 20, 20), ""}, {Down(1, bx, by), ""}, {Both(Up(0, 20, 20), Up(1, bx, by)), ""}});
}

// At most one event comes from a frame, and the combined frames fix the order: A wins over Right,
// the release of A over Q, and the Down key over a click on the crate. The last frame shows that a
// finger on the crate is ignored: the pick answers to the mouse only.
TEST_F(PickTest, TestingInputActsOnTheFirstKeyThatHolds) {
    Add<Kestro::Inputs::TestingInput>();
    Expect("keys", {{Press("A"), "onTouch"},
                    {Release("A"), "onEndedTouch"},
                    {Press("Q"), "onLeftTouch"},
                    {Press("W"), "onRightTouch"},
                    {Press("Z"), "onLeftSwipe"},
                    {Press("Right"), "onRightSwipe"},
                    {Press("Left"), "onLeftSwipe"},
                    {Press("Up"), "onUpSwipe"},
                    {Press("Down"), "onDownSwipe"},
                    {Both(Press("Right"), Press("A")), "onTouch"},
                    {Both(Release("A"), Press("Q")), "onEndedTouch"},
                    {Both(Press("Down"), Click(cx, cy)), "onDownSwipe"},
                    {Click(cx, cy), "onSpaceTouch(Crate)"},
                    {Click(20, 20), ""},
                    {Down(0, cx, cy), ""}});
}

}  // namespace
}  // namespace input_tests
