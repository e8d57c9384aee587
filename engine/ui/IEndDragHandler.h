#pragma once
#include "engine/ui/PointerEvent.h"

namespace engine {

/// Implemented by a component that wants to know when the finger dragging it lifts or is cancelled.
/// Called by the interface system in its after-input step, on active and enabled components only.
class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(const PointerEvent& event) = 0;
};

}  // namespace engine
