#pragma once
#include <vector>

#include "engine/core/Registry.h"
#include "engine/ui/IBeginDragHandler.h"
#include "engine/ui/IDragHandler.h"
#include "engine/ui/IEndDragHandler.h"
#include "engine/ui/IPointerDownHandler.h"
#include "engine/ui/IPointerEnterHandler.h"
#include "engine/ui/IPointerExitHandler.h"
#include "engine/ui/IPointerUpHandler.h"
#include "engine/ui/OperationTarget.h"

namespace engine {

/// Binds pointer events of an interface element to operations in scene data (hold to
/// repair: pointerDown -> StartHolding, pointerUp -> StopHolding). Each list is called in
/// order when its event reaches the element.
class PointerActions : public Component,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerEnterHandler,
                     public IPointerExitHandler,
                     public IBeginDragHandler,
                     public IDragHandler,
                     public IEndDragHandler {
public:
    std::vector<OperationTarget> pointerDown;
    std::vector<OperationTarget> pointerUp;
    std::vector<OperationTarget> pointerEnter;
    std::vector<OperationTarget> pointerExit;
    std::vector<OperationTarget> beginDrag;
    std::vector<OperationTarget> drag;
    std::vector<OperationTarget> endDrag;

    void OnPointerDown(const PointerEvent& e) override;
    void OnPointerUp(const PointerEvent& e) override;
    void OnPointerEnter(const PointerEvent& e) override;
    void OnPointerExit(const PointerEvent& e) override;
    void OnBeginDrag(const PointerEvent& e) override;
    void OnDrag(const PointerEvent& e) override;
    void OnEndDrag(const PointerEvent& e) override;

    static void Describe(TypeBuilder<PointerActions>& b);
};

}  // namespace engine
