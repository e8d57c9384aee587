#include "framework/input/SpaceInput1.h"

#include "engine/input/Input.h"
#include "framework/input/CameraRay.h"

namespace Kestro::Inputs {

ENGINE_REGISTER_COMPONENT(SpaceInput1, "Kestro.Inputs.SpaceInput1");

void SpaceInput1::Describe(engine::TypeBuilder<SpaceInput1>&) {}

void SpaceInput1::OnUpdate() {
    if (engine::Input::TouchCount() != 1) return;
    const engine::Touch& touch = engine::Input::GetTouch(0);
    if (touch.phase == engine::TouchPhase::Began) {
        engine::RaycastHit hit;
        if (CameraRay::Cast(touch.position, hit)) {
            OnSpaceTouch(hit.object);
            OnSpaceTouchPosition(hit.point);
        }
    } else if (touch.phase == engine::TouchPhase::Ended) {
        OnEndedTouch();
    }
}

}  // namespace Kestro::Inputs
