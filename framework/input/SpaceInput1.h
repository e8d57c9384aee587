#pragma once
#include "framework/input/SpaceInput.h"

namespace Kestro::Inputs {

/// The same reader as SpaceInput, under a second name that scene data uses.
class SpaceInput1 : public SpaceInput {
public:
    static void Describe(engine::TypeBuilder<SpaceInput1>& b);
};

}  // namespace Kestro::Inputs
