/*
 * Follows one finger from its start point and raises a swipe as soon as the movement is long
 * enough and within the angle limits, without waiting for the finger to lift. InitSwipe must run
 * first, since MoveTouch and FinishTouch work on the start point and distance it resets.
 */
#include "framework/input/SwipeInput.h"

#include <algorithm>
#include <cmath>

namespace Kestro::Inputs {

ENGINE_REGISTER_COMPONENT(SwipeInput, "Kestro.Inputs.SwipeInput");

void SwipeInput::Describe(engine::TypeBuilder<SwipeInput>& b) {
    b.Field("minSwipeDistance", &SwipeInput::minSwipeDistance)
        .Field("minAngleSwipeVertical", &SwipeInput::minAngleSwipeVertical)
        .Field("maxAngleSwipeVertical", &SwipeInput::maxAngleSwipeVertical)
        .Operation("UpDownSwipe", &SwipeInput::UpDownSwipe)
        .Operation("LateralSwipe", &SwipeInput::LateralSwipe);
}

void SwipeInput::OnUpdate() {
    const auto& touches = engine::Input::Touches();
    if (touches.empty()) {
        // Keys pressed in the same frame do not add up: Up wins over Down, then Right, then Left.
        if (engine::Input::KeyDown("Up")) OnUpSwipe();
        else if (engine::Input::KeyDown("Down")) OnDownSwipe();
        else if (engine::Input::KeyDown("Right")) OnRightSwipe();
        else if (engine::Input::KeyDown("Left")) OnLeftSwipe();
        return;
    }
    const engine::Touch& touch = touches.front();
    if (touch.phase == engine::TouchPhase::Began) {
        InitSwipe(touch);
        return;
    }
    // If another finger becomes the front entry without a Began seen here, the stored start point
    // is not its own, so it is ignored.
    if (touch.fingerId != swipeId) return;
    // This test limits a touch to one swipe; the checks set the flag but do not read it. It also
    // freezes the distance, so a finger that swipes and returns to its start is no tap.
    if (touch.phase == engine::TouchPhase::Moved && !isSwipeActive) MoveTouch(touch);
    else if (touch.phase == engine::TouchPhase::Ended) FinishTouch(touch);
}

void SwipeInput::InitSwipe(const engine::Touch& touch) {
    swipeId = touch.fingerId;
    initialPosition = touch.position;
    isSwipeActive = false;
    // A new touch starts from rest: a tap is never judged on the previous touch's movement.
    movementDirection = {};
    movementDistance = 0.0f;
}

void SwipeInput::MoveTouch(const engine::Touch& touch) {
    movementDirection = initialPosition - touch.position;
    movementDistance = engine::Vec2::Distance(initialPosition, touch.position);
    if (movementDistance >= minSwipeDistance) {
        if (!UpDownSwipe()) LateralSwipe();
    }
}

void SwipeInput::FinishTouch(const engine::Touch&) {
    isSwipeActive = false;
    // Judged on the distance at the last tracked move, not on the position where the finger lifts.
    if (movementDistance < minSwipeDistance) OnTouch();
}

bool SwipeInput::UpDownSwipe() {
    switch (CheckUpDownSwipe()) {
        case 1: OnUpSwipe(); return true;
        case 2: OnDownSwipe(); return true;
        default: return false;
    }
}

bool SwipeInput::LateralSwipe() {
    switch (CheckLateralSwipe()) {
        case 1: OnRightSwipe(); return true;
        case 2: OnLeftSwipe(); return true;
        default: return false;
    }
}

int SwipeInput::CheckUpDownSwipe() {
    // No movement is no swipe, whatever the threshold (and no angle to measure).
    if (movementDistance < minSwipeDistance || !(movementDistance > 0.0f)) return 0;
    // From (100, 100) to (130, 140) the direction is (-30, -40) and the distance 50, so the angle
    // is acos(-0.6) - 90, about 36.9. That lies within -55 to 55, and the negative y gives 1.
    const float angle = MovementAngle(movementDirection.x, movementDistance);
    if (minAngleSwipeVertical.x <= angle && angle < maxAngleSwipeVertical.x) {
        isSwipeActive = true;
        return movementDirection.y > 0.0f ? 2 : 1;
    }
    return 0;
}

int SwipeInput::CheckLateralSwipe() {
    if (movementDistance < minSwipeDistance || !(movementDistance > 0.0f)) return 0;
    const float angle = MovementAngle(movementDirection.y, movementDistance);
    if (minAngleSwipeVertical.y <= angle && angle < maxAngleSwipeVertical.y) {
        isSwipeActive = true;
        return movementDirection.x > 0.0f ? 2 : 1;
    }
    return 0;
}

float SwipeInput::MovementAngle(float adjSide, float hypotenuse) {
    if (!(hypotenuse > 0.0f)) return 0.0f;  // callers treat a zero distance as no swipe
    const float cosine = std::clamp(adjSide / hypotenuse, -1.0f, 1.0f);
    // Subtracting 90 makes 0 mean movement square to the measured axis, so limits around 0 accept
    // both directions alike.
    return std::acos(cosine) * 180.0f / 3.1415927f - 90.0f;
}

}  // namespace Kestro::Inputs
