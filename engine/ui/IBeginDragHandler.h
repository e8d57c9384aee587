#pragma once
#include "engine/ui/PointerEvent.h"

namespace engine {

/// Implemented by a component that wants to know when the finger that went down on it moves past the drag threshold.
/// Called by the interface system in its after-input step, on active and enabled components only.
class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(const PointerEvent& event) = 0;
};

}  // namespace engine
