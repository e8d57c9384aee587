/*
 * Sorts the last entry of the touch list into a screen half each frame and lets its phase pick the
 * raise operations. Nothing is kept between frames, so a finger that slides across the middle ends
 * on the half where it lifts.
 */
#include "framework/input/RightLeftInput.h"

#include "engine/input/Input.h"

namespace Kestro::Inputs {

ENGINE_REGISTER_COMPONENT(RightLeftInput, "Kestro.Inputs.RightLeftInput");

void RightLeftInput::Describe(engine::TypeBuilder<RightLeftInput>&) {}

void RightLeftInput::OnUpdate() {
    const auto& touches = engine::Input::Touches();
    if (touches.empty()) return;
    const engine::Touch& touch = touches.back();
    // At a width of 1081 the split is 540.5, so x = 540 is left and x = 541 is right.
    const bool right = touch.position.x >= static_cast<float>(engine::Input::ScreenWidth()) * 0.5f;
    switch (touch.phase) {
        case engine::TouchPhase::Began:
            if (right) {
                // A subscriber to both events gets the general one before the start one.
                OnRightTouch();
                OnStartRightTouch();
            } else {
                OnLeftTouch();
                OnStartLeftTouch();
            }
            break;
        case engine::TouchPhase::Stationary:
            if (right) OnRightTouch();
            else OnLeftTouch();
            break;
        case engine::TouchPhase::Ended:
            if (right) OnRightEndedTouch();
            else OnLeftEndedTouch();
            break;
        case engine::TouchPhase::Moved:
        case engine::TouchPhase::Canceled:
            break;
    }
}

}  // namespace Kestro::Inputs
