/*
 * Turns the pointer callbacks of an interface element into calls on operation lists that come from
 * scene data. Describe binds the lists by name, and each callback hands its own list to Run. The
 * event itself is dropped on the way, so an operation is not told which finger or position caused
 * it.
 */
#include "engine/ui/PointerActions.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(PointerActions, "PointerActions");

namespace {
void Run(const std::vector<OperationTarget>& list) {
    // The size is taken first, so operations added during the calls wait for the next event; the
    // second test ends the loop if the list shrinks meanwhile.
    const size_t n = list.size();
    for (size_t i = 0; i < n && i < list.size(); ++i) list[i].Call();
}
}  // namespace

void PointerActions::Describe(TypeBuilder<PointerActions>& b) {
    b.Field("pointerDown", &PointerActions::pointerDown)
        .Field("pointerUp", &PointerActions::pointerUp)
        .Field("pointerEnter", &PointerActions::pointerEnter)
        .Field("pointerExit", &PointerActions::pointerExit)
        .Field("beginDrag", &PointerActions::beginDrag)
        .Field("drag", &PointerActions::drag)
        .Field("endDrag", &PointerActions::endDrag);
}

void PointerActions::OnPointerDown(const PointerEvent&) { Run(pointerDown); }
void PointerActions::OnPointerUp(const PointerEvent&) { Run(pointerUp); }
void PointerActions::OnPointerEnter(const PointerEvent&) { Run(pointerEnter); }
void PointerActions::OnPointerExit(const PointerEvent&) { Run(pointerExit); }
void PointerActions::OnBeginDrag(const PointerEvent&) { Run(beginDrag); }
void PointerActions::OnDrag(const PointerEvent&) { Run(drag); }
void PointerActions::OnEndDrag(const PointerEvent&) { Run(endDrag); }

}  // namespace engine
