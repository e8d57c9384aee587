#pragma once
#include "framework/input/StandardInput.h"

namespace Kestro::Inputs {

/// Reports what a single touch lands on: when it begins, the object hit by a 3D ray from the main
/// camera and the world point of the hit; when it ends, a touch end. Frames with two or more
/// touches raise nothing.
class SpaceInput : public StandardInput {
public:
    static void Describe(engine::TypeBuilder<SpaceInput>& b);

protected:
    void OnUpdate() override;
};

}  // namespace Kestro::Inputs
