#pragma once
#include "engine/core/Component.h"
#include "engine/core/Registry.h"
#include "engine/ui/IDragHandler.h"

/// Drags a world object with one finger: while a drag moves on it, it sits 10 units in front of the
/// main camera under the pointer. Ignored while two or more fingers touch the screen.
class Dragable : public engine::Component, public engine::IDragHandler {
public:
    void OnDrag(const engine::PointerEvent& event) override;

    static void Describe(engine::TypeBuilder<Dragable>& b);
};
