#pragma once
#include "framework/input/StandardInput.h"

namespace Kestro::Inputs {

/// Reads the last touch each frame and raises the hub's left/right events by the screen half it is
/// on (x at least half the screen width is the right half).
class RightLeftInput : public StandardInput {
public:
    static void Describe(engine::TypeBuilder<RightLeftInput>& b);

protected:
    void OnUpdate() override;
};

}  // namespace Kestro::Inputs
