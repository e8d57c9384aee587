#pragma once
#include "engine/core/Component.h"
#include "engine/core/Registry.h"
#include "engine/math/Vec3.h"
#include "framework/tools/ShakeCameraMode.h"

namespace Kestro::Tools {

/// Shakes its scene object (the camera) around its rest position for `duration` seconds, then puts
/// it back. `Shake()` while shaking starts the count again from the same rest position. The P key
/// shakes too (a testing shortcut).
class ShakeCamera : public engine::Component {
public:
    /// Seconds of shaking (game time).
    float duration = 0.0f;
    /// The largest offset per axis, world units.
    float hardeness = 0.0f;
    ShakeCameraMode shakeMode = ShakeCameraMode::_2D;

    /// Starts a shake, or restarts the running one.
    void Shake();
    bool IsShaking() const { return shaking_; }

    static void Describe(engine::TypeBuilder<ShakeCamera>& b);

protected:
    void OnUpdate() override;
    void OnDisable() override;

private:
    engine::Routine ShakeRoutine();
    void Settle();

    float timeCounter = 0.0f;  // seconds shaken so far
    bool shaking_ = false;
    engine::Vec3 restPosition_{};
};

}  // namespace Kestro::Tools
