#pragma once
#include "framework/input/StandardInput.h"

namespace Kestro::Inputs {

/// Reports the object under a single touch when it begins, found by a 2D point query at the touch's
/// world point. Frames with two or more touches raise nothing.
class Touch2DInput : public StandardInput {
public:
    static void Describe(engine::TypeBuilder<Touch2DInput>& b);

protected:
    void OnUpdate() override;
};

}  // namespace Kestro::Inputs
