#pragma once
#include "engine/math/Vec2.h"

namespace engine {

class Object;

/// What the interface tells a pointer handler: one finger (the mouse is finger 0),
/// positions in screen pixels with y up from the bottom-left.
struct PointerEvent {
    int fingerId = 0;
    /// Where the finger is now.
    Vec2 position{};
    /// Where it went down.
    Vec2 pressPosition{};
    /// Movement since the last event of this finger.
    Vec2 delta{};
    /// The topmost interface element under the finger now (nullptr: none).
    Object* hovered = nullptr;
    /// True once the finger has moved past the drag threshold with a drag handler under it.
    bool dragging = false;
};

}  // namespace engine
