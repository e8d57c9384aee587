#pragma once
#include "engine/ui/PointerEvent.h"

namespace engine {

/// Implemented by a component that wants to know when the finger that went down on it lifts over it again.
/// Called by the interface system in its after-input step, on active and enabled components only.
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEvent& event) = 0;
};

}  // namespace engine
