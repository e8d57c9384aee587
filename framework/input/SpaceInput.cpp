/*
 * Turns the start of a lone touch into a camera ray and raises the hit object, then the hit point.
 */
#include "framework/input/SpaceInput.h"

#include "engine/input/Input.h"
#include "framework/input/CameraRay.h"

namespace Kestro::Inputs {

ENGINE_REGISTER_COMPONENT(SpaceInput, "Kestro.Inputs.SpaceInput");

void SpaceInput::Describe(engine::TypeBuilder<SpaceInput>&) {}

void SpaceInput::OnUpdate() {
    if (engine::Input::TouchCount() != 1) return;
    const engine::Touch& touch = engine::Input::GetTouch(0);
    if (touch.phase == engine::TouchPhase::Began) {
        engine::RayHit hit;
        // A miss raises nothing, yet the end of that same touch still raises onEndedTouch.
        if (CameraRay::Cast(touch.position, hit)) {
            OnSpaceTouch(hit.object);
            OnSpaceTouchPosition(hit.point);
        }
    } else if (touch.phase == engine::TouchPhase::Ended) {
        OnEndedTouch();
    }
}

}  // namespace Kestro::Inputs
