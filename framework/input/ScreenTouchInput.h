#pragma once
#include "framework/input/StandardInput.h"

namespace Kestro::Inputs {

/// Reports the screen point (pixels, z 0) of a single touch when it begins and when it moves;
/// frames with no touch or with two or more touches raise nothing.
class ScreenTouchInput : public StandardInput {
public:
    static void Describe(engine::TypeBuilder<ScreenTouchInput>& b);

protected:
    void OnUpdate() override;
};

}  // namespace Kestro::Inputs
