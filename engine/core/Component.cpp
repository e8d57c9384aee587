#include "engine/core/Component.h"

#include <string>

#include "engine/core/World.h"
#include "engine/data/Log.h"
#include "engine/data/Registry.h"

namespace engine {

Component::~Component() { life_->alive = false; }

std::string_view Component::TypeName() const { return Type() ? std::string_view(Type()->name) : std::string_view(); }

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (object_) object_->world_.OnEnabledChanged(*this);
}

bool Component::IsActiveAndEnabled() const { return live_; }

RoutineHandle Component::StartRoutine(Routine routine) {
    if (!object_ || !object_->ActiveInHierarchy() || IsDestroyed()) return {};  // `routine` is destroyed unrun
    return object_->world_.GetScheduler().Start(*this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle handle) {
    if (object_) object_->world_.GetScheduler().Stop(handle);
}

void Component::StopAllRoutines() {
    if (object_) object_->world_.GetScheduler().StopAll(*this);
}

namespace {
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

void Component::Invoke(std::string_view operation, float delay) {
    if (const Operation* op = FindOp(*this, operation)) object_->world_.GetScheduler().Invoke(*this, *op, delay, -1.0);
}

void Component::InvokeRepeating(std::string_view operation, float delay, float period) {
    const Operation* op = FindOp(*this, operation);
    if (!op) return;
    if (!(period > 0.0f)) {
        Log::Error("InvokeRepeating of \"" + std::string(operation) + "\" needs a period above 0; called once");
        object_->world_.GetScheduler().Invoke(*this, *op, delay, -1.0);
        return;
    }
    object_->world_.GetScheduler().Invoke(*this, *op, delay, period);
}

void Component::CancelInvoke(std::string_view operation) {
    if (object_) object_->world_.GetScheduler().Cancel(*this, operation);
}

void Component::CancelInvoke() {
    if (object_) object_->world_.GetScheduler().CancelAll(*this);
}

bool Component::IsInvoking(std::string_view operation) const {
    return object_ && object_->world_.GetScheduler().IsInvoking(*this, operation);
}

bool Component::CallOperation(std::string_view operation, const Arg& arg) {
    const Operation* op = FindOp(*this, operation);
    if (!op) return false;
    Registry::Call(*this, *op, arg);
    return true;
}

}  // namespace engine
