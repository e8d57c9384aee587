#pragma once
#include "engine/ui/PointerEvent.h"

namespace engine {

/// Implemented by a component that wants to know when a finger goes down on it (or on a child without its own handler).
/// Called by the interface system in its after-input step, on active and enabled components only.
class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEvent& event) = 0;
};

}  // namespace engine
