#pragma once
#include "framework/input/StandardInput.h"

namespace Kestro::Inputs {

/// Reports every phase of the first touch each frame, and a press of the primary mouse button as a
/// touch, optionally locked out for `touchDelay` seconds of game time after each report.
class TouchTimeInput : public StandardInput {
public:
    /// The lock-out timer counts down (without it, a positive `touchDelay` locks out for good).
    bool enableTouchDelay = false;
    /// Seconds of lock-out after each report.
    float touchDelay = 0.0f;

    static void Describe(engine::TypeBuilder<TouchTimeInput>& b);

protected:
    void OnUpdate() override;

private:
    float timer = 0.0f;  // remaining lock-out; reports only while it is at most 0
    bool delay = false;  // set at the first report, never cleared
};

}  // namespace Kestro::Inputs
