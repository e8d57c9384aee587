#pragma once
#include "engine/ui/PointerEvent.h"

namespace engine {

/// Implemented by a component that wants to know when a finger comes over it (on touch screens: goes down or slides onto it).
/// Called by the interface system in its after-input step, on active and enabled components only.
class IPointerEnterHandler {
public:
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(const PointerEvent& event) = 0;
};

}  // namespace engine
