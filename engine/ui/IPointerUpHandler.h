#pragma once
#include "engine/ui/PointerEvent.h"

namespace engine {

/// Implemented by a component that wants to know when the finger that went down on it lifts, wherever it is then.
/// Called by the interface system in its after-input step, on active and enabled components only.
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEvent& event) = 0;
};

}  // namespace engine
