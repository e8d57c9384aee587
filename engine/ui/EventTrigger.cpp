/*
 * Binds lists of operations from scene data to pointer and drag events. Describe exposes one list
 * per event, and the matching handler hands its list to Run without passing the PointerEvent on.
 */
#include "engine/ui/EventTrigger.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(EventTrigger, "EventTrigger");

namespace {
void Run(const std::vector<OperationTarget>& list) {
    // The length is taken once so that entries added during the run wait for the next event, while
    // the live size check keeps the index valid if the list shrinks.
    const size_t n = list.size();
    for (size_t i = 0; i < n && i < list.size(); ++i) list[i].Invoke();
}
}  // namespace

void EventTrigger::Describe(TypeBuilder<EventTrigger>& b) {
    b.Field("pointerDown", &EventTrigger::pointerDown)
        .Field("pointerUp", &EventTrigger::pointerUp)
        .Field("pointerEnter", &EventTrigger::pointerEnter)
        .Field("pointerExit", &EventTrigger::pointerExit)
        .Field("beginDrag", &EventTrigger::beginDrag)
        .Field("drag", &EventTrigger::drag)
        .Field("endDrag", &EventTrigger::endDrag);
}

void EventTrigger::OnPointerDown(const PointerEvent&) { Run(pointerDown); }
void EventTrigger::OnPointerUp(const PointerEvent&) { Run(pointerUp); }
void EventTrigger::OnPointerEnter(const PointerEvent&) { Run(pointerEnter); }
void EventTrigger::OnPointerExit(const PointerEvent&) { Run(pointerExit); }
void EventTrigger::OnBeginDrag(const PointerEvent&) { Run(beginDrag); }
void EventTrigger::OnDrag(const PointerEvent&) { Run(drag); }
void EventTrigger::OnEndDrag(const PointerEvent&) { Run(endDrag); }

}  // namespace engine
