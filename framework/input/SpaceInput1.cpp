/*
 * Registers a subclass without behaviour of its own, whose description inherits that of
 * SpaceInput.
 */
#include "framework/input/SpaceInput1.h"

namespace Kestro::Inputs {

ENGINE_REGISTER_COMPONENT(SpaceInput1, "Kestro.Inputs.SpaceInput1");

void SpaceInput1::Describe(engine::TypeBuilder<SpaceInput1>& b) { b.Inherit<SpaceInput>(); }

}  // namespace Kestro::Inputs
