#pragma once
#include "framework/input/StandardInput.h"

namespace Kestro::Inputs {

/// The same reader as SpaceInput, under a second name that scene data uses. Reports what a single touch lands on: when it begins, the object hit by a 3D ray from the main
/// camera and the world point of the hit; when it ends, a touch end. Frames with two or more
/// touches raise nothing.
class SpaceInput1 : public StandardInput {
public:
    static void Describe(engine::TypeBuilder<SpaceInput1>& b);

protected:
    void OnUpdate() override;
};

}  // namespace Kestro::Inputs
