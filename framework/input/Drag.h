#pragma once
#include "engine/core/Component.h"
#include "engine/core/Registry.h"
#include "engine/ui/IDragHandler.h"

namespace Kestro::Inputs {

/// Drags an interface element of a screen canvas: while a drag moves on it, its position is the
/// pointer's screen position in pixels (x, y, 0).
class Drag : public engine::Component, public engine::IDragHandler {
public:
    void OnDrag(const engine::PointerEvent& event) override;

    static void Describe(engine::TypeBuilder<Drag>& b);
};

}  // namespace Kestro::Inputs
