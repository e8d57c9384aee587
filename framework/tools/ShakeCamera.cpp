#include "framework/tools/ShakeCamera.h"

#include "engine/input/Input.h"
#include "engine/math/Random.h"
#include "engine/time/Time.h"

namespace Kestro::Tools {

ENGINE_REGISTER_COMPONENT(ShakeCamera, "Kestro.Tools.ShakeCamera");

void ShakeCamera::Describe(engine::TypeBuilder<ShakeCamera>& b) {
    b.Field("duration", &ShakeCamera::duration)
        .Field("hardeness", &ShakeCamera::hardeness)
        .Field("shakeMode", &ShakeCamera::shakeMode)
        .Operation("Shake", &ShakeCamera::Shake);
}

void ShakeCamera::OnUpdate() {
    if (engine::Input::KeyDown("P")) Shake();
}

void ShakeCamera::Shake() {
    if (shaking_) {
        // One shake at a time: a second routine would record the displaced position as its rest.
        timeCounter = 0.0f;
        return;
    }
    if (!GetObject().IsOn()) return;
    restPosition_ = GetObject().Position();
    shaking_ = true;
    StartRoutine(ShakeRoutine());
}

engine::Routine ShakeCamera::ShakeRoutine() {
    while (timeCounter < duration) {
        const engine::Vec3 p = restPosition_;
        engine::Vec3 at{};
        at.x = engine::Random::Range(p.x - hardeness, p.x + hardeness);
        at.y = engine::Random::Range(p.y - hardeness, p.y + hardeness);
        at.z = shakeMode == ShakeCameraMode::_2D ? engine::Random::Range(p.z - hardeness, p.z + hardeness) : 0.0f;
        GetObject().SetPosition(at);
        timeCounter += engine::Time::DeltaTime();
        co_await engine::NextFrame();
    }
    Settle();
}

void ShakeCamera::OnDisable() {
    // Put the camera back rather than leave it displaced when the shake is cut short.
    if (shaking_) {
        StopAllRoutines();
        Settle();
    }
}

void ShakeCamera::Settle() {
    timeCounter = 0.0f;
    GetObject().SetPosition(restPosition_);
    shaking_ = false;
}

}  // namespace Kestro::Tools
