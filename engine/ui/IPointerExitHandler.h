#pragma once
#include "engine/ui/PointerEvent.h"

namespace engine {

/// Implemented by a component that wants to know when a finger that was over it leaves it or lifts.
/// Called by the interface system in its after-input step, on active and enabled components only.
class IPointerExitHandler {
public:
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(const PointerEvent& event) = 0;
};

}  // namespace engine
