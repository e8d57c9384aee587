/*
 * Makes a world object follow the pointer and keeps its drop target up to date. OnDrag moves the
 * object first and then runs DragHover, which queries the shapes at the new position and updates
 * currentTarget. OnEndDrag makes no new query: it drops on the target left by the last move.
 * Target handlers are told of a change before the subclass hooks are.
 */
#include "framework/input/DraggableObject.h"

#include "engine/camera/Camera.h"
#include "engine/physics/Shape2D.h"
#include "engine/physics/Physics2D.h"
#include "framework/input/ISceneObjectDropHandler.h"

namespace Kestro::Inputs {

ENGINE_REGISTER_COMPONENT(DraggableObject, "Kestro.Inputs.DraggableObject");

void DraggableObject::Describe(engine::TypeBuilder<DraggableObject>&) {}

void DraggableObject::OnHoverEnter(engine::Object*) {}
void DraggableObject::OnHoverExit(engine::Object*) {}
void DraggableObject::OnReleased(engine::Object*) {}

engine::Object* DraggableObject::CurrentTarget() const {
    engine::Object* target = currentTarget.get();
    return target && !target->IsDestroyed() ? target : nullptr;
}

ISceneObjectDropHandler* DraggableObject::HandlerOf(engine::Object* o) {
    return o ? o->FindComponent<ISceneObjectDropHandler>() : nullptr;
}

void DraggableObject::OnDrag(const engine::PointerEvent& event) {
    const engine::Camera* camera = engine::Camera::Main();
    if (!camera) return;
    // The third coordinate is the distance from the camera: a near plane at 0.3 gives 10.3.
    GetObject().SetPosition(
        camera->ScreenToWorld({event.position.x, event.position.y, camera->nearClipPlane + 10.0f}));
    DragHover();
}

void DraggableObject::DragHover() {
    if (hits_.capacity() < 16) hits_.reserve(16);
    engine::Physics2D::OverlapPointAll(GetObject().Position().xy(), hits_);
    engine::Object* self = &GetObject();
    // The first shape whose handler accepts wins, in the order the query returned them. Going from
    // A to B runs A's OnDragOut, OnHoverExit(A) and OnHoverEnter(B); staying on B only repeats its
    // OnDragHover.
    for (size_t i = 0; i < hits_.size(); ++i) {
        engine::Object* h = &hits_[i]->GetObject();
        ISceneObjectDropHandler* handler = HandlerOf(h);
        if (!handler || !handler->OnDragHover(self)) continue;
        // A target destroyed since it was taken reads as none: it gets no further calls.
        engine::Object* current = CurrentTarget();
        if (current && current != h) {
            if (ISceneObjectDropHandler* old = HandlerOf(current)) old->OnDragOut();
            OnHoverExit(current);
        }
        if (current != h) {
            // Assigned before the hook, so CurrentTarget() is already the new target inside
            // OnHoverEnter, while OnHoverExit still sees the old one.
            currentTarget = engine::Ref<engine::Object>(h);
            OnHoverEnter(h);
        }
        return;
    }
    if (engine::Object* current = CurrentTarget()) {
        if (ISceneObjectDropHandler* old = HandlerOf(current)) old->OnDragOut();
        OnHoverExit(current);
    }
    // Comes after the hook for the same reason, and also clears a reference to a target destroyed
    // meanwhile.
    currentTarget.reset();
}

void DraggableObject::OnEndDrag(const engine::PointerEvent&) {
    engine::Object* target = CurrentTarget();
    if (target) {
        if (ISceneObjectDropHandler* handler = HandlerOf(target)) {
            handler->OnDrop(&GetObject());
            // The drop may have removed the handler itself: ask again.
            if (ISceneObjectDropHandler* still = HandlerOf(target)) still->OnDragOut();
        }
    }
    OnReleased(target);
}

}  // namespace Kestro::Inputs
