/*
 * Passes the position of a lone touch to the hub, choosing the event by phase and keeping no
 * state.
 */
#include "framework/input/ScreenTouchInput.h"

#include "engine/input/Input.h"

namespace Kestro::Inputs {

ENGINE_REGISTER_COMPONENT(ScreenTouchInput, "Kestro.Inputs.ScreenTouchInput");

void ScreenTouchInput::Describe(engine::TypeBuilder<ScreenTouchInput>&) {}

void ScreenTouchInput::OnUpdate() {
    if (engine::Input::TouchCount() != 1) return;
    const engine::Touch& touch = engine::Input::GetTouch(0);
    const engine::Vec3 position(touch.position, 0.0f);
    // Other phases raise nothing, so a subscriber gets no sign here that the touch ended.
    if (touch.phase == engine::TouchPhase::Began) OnScreenTouchPosition(position);
    else if (touch.phase == engine::TouchPhase::Moved) OnScreenMovedPosition(position);
}

}  // namespace Kestro::Inputs
