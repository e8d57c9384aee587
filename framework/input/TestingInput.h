#pragma once
#include "framework/input/StandardInput.h"

namespace Kestro::Inputs {

/// Keyboard and mouse play for testing, at most one event a frame, the first that holds of:
/// A down touch, A up touch end, Q left touch, W right touch, Z left swipe, the arrows their swipes,
/// and the primary mouse button the object under the mouse (3D ray from the main camera).
class TestingInput : public StandardInput {
public:
    static void Describe(engine::TypeBuilder<TestingInput>& b);

protected:
    void OnUpdate() override;
};

}  // namespace Kestro::Inputs
