/*
 * Feeds touch phases and mouse presses to the hub through one shared lock-out timer, so a report
 * from either source holds back both.
 */
#include "framework/input/TouchTimeInput.h"

#include "engine/input/Input.h"
#include "engine/time/Time.h"

namespace Kestro::Inputs {

ENGINE_REGISTER_COMPONENT(TouchTimeInput, "Kestro.Inputs.TouchTimeInput");

void TouchTimeInput::Describe(engine::TypeBuilder<TouchTimeInput>& b) {
    b.Field("enableTouchDelay", &TouchTimeInput::enableTouchDelay).Field("touchDelay", &TouchTimeInput::touchDelay);
}

void TouchTimeInput::OnUpdate() {
    // Counting down before the tests lets the frame in which the timer runs out report at once.
    if (enableTouchDelay && delay) timer -= engine::Time::DeltaTime();
    if (engine::Input::TouchCount() > 0 && timer <= 0.0f) {
        switch (engine::Input::GetTouch(0).phase) {
            case engine::TouchPhase::Began: OnTouch(); break;
            case engine::TouchPhase::Moved: OnMovedTouch(); break;
            case engine::TouchPhase::Stationary: OnStationaryTouch(); break;
            case engine::TouchPhase::Ended: OnEndedTouch(); break;
            case engine::TouchPhase::Canceled: OnCanceledTouch(); break;
        }
        delay = true;
        timer = touchDelay;
    }
    // The touch block comes first: with a positive touchDelay its report blocks the mouse in the
    // same frame, while with 0 both can raise onTouch.
    if (engine::Input::MouseButtonDown() && timer <= 0.0f) {
        OnTouch();
        delay = true;
        timer = touchDelay;
    }
}

}  // namespace Kestro::Inputs
