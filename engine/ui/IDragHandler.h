#pragma once
#include "engine/ui/PointerEvent.h"

namespace engine {

/// Implemented by a component that wants to know when the finger dragging it moves (once a frame at most).
/// Called by the interface system in its after-input step, on active and enabled components only.
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(const PointerEvent& event) = 0;
};

}  // namespace engine
