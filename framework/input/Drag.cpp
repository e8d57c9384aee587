/*
 * Puts the element's position on the pointer itself, keeping no offset from where it was grabbed.
 */
#include "framework/input/Drag.h"

namespace Kestro::Inputs {

ENGINE_REGISTER_COMPONENT(Drag, "Kestro.Inputs.Drag");

void Drag::Describe(engine::TypeBuilder<Drag>&) {}

void Drag::OnDrag(const engine::PointerEvent& event) { GetObject().SetPosition(engine::Vec3(event.position, 0.0f)); }

}  // namespace Kestro::Inputs
