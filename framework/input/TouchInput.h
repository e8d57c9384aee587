#pragma once
#include "framework/input/StandardInput.h"

namespace Kestro::Inputs {

/// Reports the phase of the first touch (began, moved, ended) each frame, optionally locked out for
/// `touchDelay` seconds of game time after each report.
class TouchInput : public StandardInput {
public:
    /// The lock-out timer counts down (without it, a positive `touchDelay` locks out for good).
    bool enableTouchDelay = false;
    /// Seconds of lock-out after each report.
    float touchDelay = 0.0f;

    static void Describe(engine::TypeBuilder<TouchInput>& b);

protected:
    void OnFirstFrame() override;
    void OnUpdate() override;

private:
    float timer = 0.0f;  // remaining lock-out; reports only while it is at most 0
    bool delay = false;  // set at the first report, never cleared
};

}  // namespace Kestro::Inputs
