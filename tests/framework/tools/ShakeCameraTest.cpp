// The camera shake: offsets within the hardness, the depth rule of each mode, the return to rest,
// and hits that come while a shake runs.
#include <cmath>

#include "engine/input/Input.h"
#include "engine/time/Time.h"
#include "framework/tools/ShakeCamera.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::Vec3;
using Kestro::Tools::ShakeCamera;
using Kestro::Tools::ShakeCameraMode;

class ShakeCameraTest : public testing_support::EngineTest {
protected:
    // The camera is placed at rest_ before the shake component is attached, so rest_ is the
    // position each shake has to return to.
    ShakeCamera* Make(float duration, float hardness, ShakeCameraMode mode) {
        engine::Object* cam = World().CreateObject("Main Camera");
        cam->SetPosition(rest_);
        auto* shake = cam->AttachComponent<ShakeCamera>();
        shake->duration = duration;
        shake->hardeness = hardness;
        shake->shakeMode = mode;
        return shake;
    }
    const Vec3 rest_{1.0f, 2.0f, -10.0f};
};

TEST_F(ShakeCameraTest, ShakesWithinTheHardnessThenReturns) {
    for (const ShakeCameraMode mode : {ShakeCameraMode::_2D, ShakeCameraMode::_3D}) {
        ShakeCamera* shake = Make(0.25f, 0.3f, mode);
        engine::Object& cam = shake->GetObject();
        shake->Shake();
        bool moved = false;
        // The 14 steps stay within the 15 frames that 0.25 s lasts, so the bounds are checked
        // while the offsets are still being applied.
        for (int i = 0; i < 14 && shake->IsShaking(); ++i) {
            const Vec3 p = cam.Position();
            EXPECT_LE(std::fabs(p.x - rest_.x), 0.3f + 1e-5f);
            EXPECT_LE(std::fabs(p.y - rest_.y), 0.3f + 1e-5f);
            // In 3D mode the depth is held at 0 during the shake although the camera rests at -10;
            // in 2D mode it varies around the resting depth like the other axes.
            if (mode == ShakeCameraMode::_3D) EXPECT_EQ(p.z, 0.0f);
            else EXPECT_LE(std::fabs(p.z - rest_.z), 0.3f + 1e-5f);
            moved = moved || p.x != rest_.x;
            Frames(1);
        }
        EXPECT_TRUE(moved);
        // 0.25 s is 15 frames of shaking; the routine ends in the frame after.
        Frames(3);
        EXPECT_FALSE(shake->IsShaking());
        EXPECT_EQ(cam.Position(), rest_);
        // The camera is removed before the second mode builds another under the same name.
        World().Destroy(&cam);
        Frames(1);
    }
}

TEST_F(ShakeCameraTest, ZeroDurationOnlyRestores) {
    ShakeCamera* shake = Make(0.0f, 1.0f, ShakeCameraMode::_2D);
    // No frame is run: with no duration the shake is over, and the position restored, by the time
    // the call returns.
    shake->Shake();
    EXPECT_FALSE(shake->IsShaking());
    EXPECT_EQ(shake->GetObject().Position(), rest_);
}

TEST_F(ShakeCameraTest, RepeatedHitsNeverLeaveTheCameraDisplaced) {
    ShakeCamera* shake = Make(0.2f, 0.5f, ShakeCameraMode::_2D);
    // A hit every few frames, each one while the last shake still runs.
    for (int hit = 0; hit < 6; ++hit) {
        // A shake lasts 0.2 s, or 12 frames, and a hit comes every 4, so each later hit finds the
        // camera displaced. Taking that position as the new rest would make it drift.
        shake->Shake();
        Frames(4);
        EXPECT_TRUE(shake->IsShaking());
    }
    Frames(20);
    EXPECT_FALSE(shake->IsShaking());
    EXPECT_EQ(shake->GetObject().Position(), rest_);
}

TEST_F(ShakeCameraTest, ThePKeyShakesAndDeactivationRestores) {
    // Five seconds is far longer than the few frames run here, so the shake is sure to be under
    // way when the object is switched off.
    ShakeCamera* shake = Make(5.0f, 0.5f, ShakeCameraMode::_3D);
    Frames(1);
    struct KeyP : engine::InputSource {
        bool fired = false;
        void Feed(int64_t) override {
            // Pressed once only; a press on each feed could start the shake again.
            if (!fired) engine::Input::KeyPress("P");
            fired = true;
        }
    } key;
    Engine().AddInputSource(&key);
    Frames(2);
    // The engine was given a pointer to a local object, so the source is taken out again before
    // the test ends.
    Engine().RemoveInputSource(&key);
    EXPECT_TRUE(shake->IsShaking());
    EXPECT_EQ(shake->GetObject().Position().z, 0.0f);
    // Switching the object off ends the shake and restores the position at once, with no frame in
    // between.
    shake->GetObject().Switch(false);
    EXPECT_FALSE(shake->IsShaking());
    EXPECT_EQ(shake->GetObject().Position(), rest_);
}

}  // namespace
