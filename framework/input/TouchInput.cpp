/*
 * Maps the first touch's phase to a hub event, gated by a timer that is restarted after the
 * switch.
 */
#include "framework/input/TouchInput.h"

#include "engine/input/Input.h"
#include "engine/time/Time.h"

namespace Kestro::Inputs {

ENGINE_REGISTER_COMPONENT(TouchInput, "Kestro.Inputs.TouchInput");

void TouchInput::Describe(engine::TypeBuilder<TouchInput>& b) {
    b.Field("enableTouchDelay", &TouchInput::enableTouchDelay).Field("touchDelay", &TouchInput::touchDelay);
}

void TouchInput::OnFirstFrame() { timer = 0.0f; }

void TouchInput::OnUpdate() {
    // With the delay enabled, touchDelay 0.5 and frames of 0.125 s, the timer reaches 0 on the
    // fourth frame after a report, and that frame may report again.
    if (enableTouchDelay && delay) timer -= engine::Time::DeltaTime();
    if (engine::Input::TouchCount() > 0 && timer <= 0.0f) {
        switch (engine::Input::GetTouch(0).phase) {
            case engine::TouchPhase::Began: OnTouch(); break;
            case engine::TouchPhase::Moved: OnMovedTouch(); break;
            case engine::TouchPhase::Ended: OnEndedTouch(); break;
            case engine::TouchPhase::Stationary:
            case engine::TouchPhase::Canceled: break;
        }
        // Stationary and Canceled frames raise nothing but still restart the timer.
        delay = true;
        timer = touchDelay;
    }
}

}  // namespace Kestro::Inputs
