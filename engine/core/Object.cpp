/*
 * Carries out the hierarchy, transform and component work of a scene object. World-space values
 * are not stored: they are worked out on request by climbing the parent chain, and the world
 * setters convert their input to the parent's space and go through the local setters, which raise
 * the change marks. Changes of activity, parent and persistence are handed to the world, as is a
 * newly attached component.
 */
#include "engine/core/Object.h"

#include "engine/core/Registry.h"
#include "engine/core/World.h"

namespace engine {

Object::Object(World& world, std::string name) : world_(world), name_(std::move(name)) {}

// Refs share this token and may outlive the object; clearing the flag makes them read as empty.
Object::~Object() { life_->alive = false; }

std::string Object::Path() const {
    if (!parent_) return name_;
    return parent_->Path() + "/" + name_;
}

void Object::Switch(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    NoteChange();
    world_.OnActiveChanged(*this);
}

void Object::SetParent(Object* parent, bool keepWorld) { world_.Reparent(*this, parent, keepWorld); }

void Object::KeepAcrossScenes() { world_.MakePersistent(*this); }

// Takes the first match at each level and never backtracks: with two children named "a", "a/b"
// looks only under the first. An empty path gives nullptr.
Object* Object::Find(std::string_view path) const {
    const Object* at = this;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const Object* next = nullptr;
        for (const auto& c : at->children_) {
            if (c->name_ == part && !c->destroyPending_) {
                next = c.get();
                break;
            }
        }
        if (!next) return nullptr;
        at = next;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return at == this ? nullptr : const_cast<Object*>(at);
}

Quat Object::Rotation() const { return parent_ ? parent_->Rotation() * localRotation_ : localRotation_; }

Vec3 Object::LossyScale() const {
    return parent_ ? Vec3::Scale(parent_->LossyScale(), localScale_) : localScale_;
}

Vec3 Object::TransformPoint(Vec3 local) const {
    // Scale, then rotate, then move: local (1,0,0) with scale 2, no rotation and position (5,0,0)
    // gives (7,0,0) in the parent's space.
    Vec3 p = localRotation_.Rotate(Vec3::Scale(local, localScale_)) + localPosition_;
    return parent_ ? parent_->TransformPoint(p) : p;
}

void Object::TransformPoints(Vec3* points, int n) const {
    for (const Object* o = this; o; o = o->parent_) {
        for (int i = 0; i < n; ++i) points[i] = o->localRotation_.Rotate(Vec3::Scale(points[i], o->localScale_)) + o->localPosition_;
    }
}

Vec3 Object::InverseTransformPoint(Vec3 world) const {
    // Ancestors are undone first, from the root down, then this object's position, rotation and
    // scale. A zero scale cannot be undone, so that axis gives 0.
    Vec3 p = parent_ ? parent_->InverseTransformPoint(world) : world;
    p = localRotation_.Inverse().Rotate(p - localPosition_);
    auto safeDiv = [](float a, float b) { return b != 0.0f ? a / b : 0.0f; };
    return {safeDiv(p.x, localScale_.x), safeDiv(p.y, localScale_.y), safeDiv(p.z, localScale_.z)};
}

Vec3 Object::Position() const { return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_; }

void Object::SetPosition(Vec3 world) { SetLocalPosition(parent_ ? parent_->InverseTransformPoint(world) : world); }

void Object::SetRotation(Quat world) { SetLocalRotation(parent_ ? parent_->Rotation().Inverse() * world : world); }

Component* Object::Attach(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    raw->object_ = this;
    // An instance from Registry::Create already has its type; one built directly is looked up by
    // its dynamic type.
    if (!raw->Type()) Registry::Attach(*raw);
    components_.push_back(std::move(c));
    NoteChange();
    world_.OnComponentAdded(*raw);
    return raw;
}

Component* Object::AttachComponent(std::string_view typeName) {
    const TypeInfo* info = Registry::Find(typeName);
    // Assets are registered here too, and the downcast below holds only for components.
    if (!info || info->kind != TypeKind::Component) return nullptr;
    std::unique_ptr<Describable> d = Registry::Create(*info);
    std::unique_ptr<Component> c(static_cast<Component*>(d.release()));
    return Attach(std::move(c));
}

}  // namespace engine
