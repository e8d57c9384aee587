#pragma once
#include "engine/input/Input.h"
#include "engine/math/Vec2.h"
#include "framework/input/StandardInput.h"

namespace Kestro::Inputs {

/// Turns the first touch into swipes (up, down, right, left: at most one per touch) and taps (a
/// touch that ends closer than `minSwipeDistance` to its start); without any touch, the arrow keys
/// raise the swipes instead.
class SwipeInput : public StandardInput {
public:
    /// Least distance in pixels from the start point for a swipe.
    float minSwipeDistance = 20.0f;
    /// Degrees: x the lower limit of an up/down swipe, y the lower limit of a lateral swipe.
    engine::Vec2 minAngleSwipeVertical{-55.0f, -35.0f};
    /// Degrees: x the upper (exclusive) limit of an up/down swipe, y that of a lateral swipe.
    engine::Vec2 maxAngleSwipeVertical{55.0f, 35.0f};

    /// Raises an up or down swipe if the tracked movement qualifies; true if one was raised.
    bool UpDownSwipe();
    /// Raises a right or left swipe if the tracked movement qualifies; true if one was raised.
    bool LateralSwipe();
    /// 0 no lateral swipe, 1 right, 2 left (marks the swipe as reported when not 0).
    int CheckLateralSwipe();

    static void Describe(engine::TypeBuilder<SwipeInput>& b);

protected:
    void OnUpdate() override;

private:
    void InitSwipe(const engine::Touch& touch);
    void MoveTouch(const engine::Touch& touch);
    void FinishTouch(const engine::Touch& touch);
    /// 0 no up/down swipe, 1 up, 2 down (marks the swipe as reported when not 0).
    int CheckUpDownSwipe();
    /// Degrees: arccos(adjSide / hypotenuse) - 90, the cosine clamped to [-1, 1].
    static float MovementAngle(float adjSide, float hypotenuse);

    int swipeId = 0;
    engine::Vec2 initialPosition{};
    engine::Vec2 movementDirection{};  // start minus latest position
    float movementDistance = 0.0f;
    bool isSwipeActive = false;
};

}  // namespace Kestro::Inputs
