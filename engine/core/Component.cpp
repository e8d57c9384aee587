/*
 * Carries a component's requests (enabling, routines, delayed calls) to the world that holds its
 * object, whose scheduler does the timing. Operations are found by name in the component's
 * registered type description; an unknown name is logged and the request is dropped.
 */
#include "engine/core/Component.h"

#include <string>

#include "engine/core/Registry.h"
#include "engine/core/World.h"
#include "engine/data/Log.h"

namespace engine {

// The token is shared, so holders that outlive the component can still read it and learn that the
// component is gone.
Component::~Component() { life_->alive = false; }

std::string_view Component::TypeName() const { return Type() ? std::string_view(Type()->name) : std::string_view(); }

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    // Set before the world is told, so that the world sees the new value. Without an object only
    // the flag changes.
    enabled_ = enabled;
    if (object_) {
        object_->NoteChange();
        object_->world_.OnEnabledChanged(*this);
    }
}

bool Component::IsOnAndEnabled() const { return live_; }

RoutineHandle Component::StartRoutine(Routine routine) {
    if (!object_ || !object_->IsOn() || IsDestroyed()) return {};  // `routine` is destroyed unrun
    return object_->world_.GetScheduler().Start(*this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle handle) {
    if (object_) object_->world_.GetScheduler().Stop(handle);
}

void Component::StopAllRoutines() {
    if (object_) object_->world_.GetScheduler().StopAll(*this);
}

namespace {
// Gives nullptr both when the type is unregistered and when it has no such operation; the log
// entry tells the two apart.
const Operation* FindOp(const Component& c, std::string_view name) {
    const TypeInfo* t = c.Type();
    const Operation* op = t ? t->FindOperation(name) : nullptr;
    if (!op) {
        Log::Error("no operation \"" + std::string(name) + "\" on " + c.GetObject().Path() + " " +
                   std::string(c.TypeName().empty() ? "(unregistered component)" : c.TypeName()));
    }
    return op;
}
}  // namespace

void Component::CallLater(std::string_view operation, double delay) {
    // The last argument is the period; -1.0 makes it a single call.
    if (const Operation* op = FindOp(*this, operation)) object_->world_.GetScheduler().CallLater(*this, *op, delay, -1.0);
}

void Component::CallRepeating(std::string_view operation, double delay, double period) {
    const Operation* op = FindOp(*this, operation);
    if (!op) return;
    // Written as a negation so that NaN is caught along with 0 and negative periods, since every
    // comparison with NaN is false.
    if (!(period > 0.0)) {
        Log::Error("CallRepeating of \"" + std::string(operation) + "\" needs a period above 0; called once");
        object_->world_.GetScheduler().CallLater(*this, *op, delay, -1.0);
        return;
    }
    object_->world_.GetScheduler().CallLater(*this, *op, delay, period);
}

void Component::CancelCalls(std::string_view operation) {
    if (object_) object_->world_.GetScheduler().Cancel(*this, operation);
}

void Component::CancelCalls() {
    if (object_) object_->world_.GetScheduler().CancelAll(*this);
}

bool Component::IsCallPending(std::string_view operation) const {
    return object_ && object_->world_.GetScheduler().IsCallPending(*this, operation);
}

bool Component::CallOperation(std::string_view operation, const Arg& arg) {
    // Looked up first so that the caller gets false, and nothing runs, for an unknown name.
    const Operation* op = FindOp(*this, operation);
    if (!op) return false;
    Registry::Call(*this, *op, arg);
    return true;
}

}  // namespace engine
