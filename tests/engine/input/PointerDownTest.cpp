// "A pointer went down this frame" for game code that picks what lies under a tap itself: touches
// that began, else the mouse button going down; fingers the interface took are not seen. With a
// screen ray it picks a 3D shape where it stands now, also while the game is paused.
#include <gtest/gtest.h>

#include "engine/camera/Camera.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxShape3D.h"
#include "engine/physics/Physics3D.h"
#include "engine/time/Time.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::Input;
using engine::Vec2;

class PointerDownTest : public testing_support::EngineTest {};

TEST_F(PointerDownTest, ATouchThatBeganOrTheMouseGoingDownOnlyInItsFrame) {
    Vec2 at{-1, -1};
    Input::BeginFrame();
    EXPECT_FALSE(Input::PointerDown(at));
    EXPECT_EQ(at, (Vec2{-1, -1})) << "untouched without a pointer going down";

    Input::FingerDown(3, {100, 200});
    ASSERT_TRUE(Input::PointerDown(at));
    EXPECT_EQ(at, (Vec2{100, 200}));
    Input::BeginFrame();  // the finger is now stationary
    EXPECT_FALSE(Input::PointerDown(at));
    Input::FingerUp(3, {100, 200});
    Input::BeginFrame();

    Input::MouseMove({40, 50});
    Input::MousePress();
    ASSERT_TRUE(Input::PointerDown(at));
    EXPECT_EQ(at, (Vec2{40, 50}));
    Input::BeginFrame();
    EXPECT_FALSE(Input::PointerDown(at)) << "held, not going down";
    Input::MouseRelease();
    Input::BeginFrame();

    // A finger the interface took (it began on a button) is not the world's.
    Input::FingerDown(0, {10, 10});
    Input::CaptureFinger(0);
    EXPECT_FALSE(Input::PointerDown(at));
    Input::Reset();
}

TEST_F(PointerDownTest, AScreenRayPicksWhereAShapeStandsNowWhilePausedAndSkipsSwitchedOffOnes) {
    engine::Object* cam = World().CreateObject("Main Camera");
    cam->SetPosition({0, 0, -10});
    cam->AttachComponent<engine::Camera>()->orthographicSize = 5.0f;
    engine::Object* front = World().CreateObject("Front");
    front->AttachComponent<engine::BoxShape3D>()->SetSize({1, 1, 1});
    front->SetPosition({0, 0, -8});
    engine::Object* back = World().CreateObject("Back");
    back->AttachComponent<engine::BoxShape3D>()->SetSize({1, 1, 1});
    Frames(1);
    engine::Time::SetTimeScale(0.0f);
    front->SetPosition({1.5f, 0, -8});  // moved while paused: no physics step runs
    const engine::Camera* main = engine::Camera::Main();
    ASSERT_NE(main, nullptr);
    engine::RayHit hit;
    const engine::Vec3 r = main->WorldToScreen({1.5f, 0, 0});
    const Vec2 right{r.x, r.y};
    ASSERT_TRUE(engine::Physics3D::Raycast(main->RayThrough(right), hit));
    EXPECT_EQ(hit.object, front);
    ASSERT_TRUE(engine::Physics3D::Raycast(main->RayThrough({270, 480}), hit));
    EXPECT_EQ(hit.object, back);
    back->Switch(false);
    EXPECT_FALSE(engine::Physics3D::Raycast(main->RayThrough({270, 480}), hit));
    engine::Time::SetTimeScale(1.0f);
}

}  // namespace
