#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"

namespace engine {

class Component;
class Scene;
class World;

/// A scene object: a name, a tag, an active flag, a place in the hierarchy, a
/// transform (position, Euler rotation in degrees, scale) and components.
/// Objects are owned by their parent, or by their scene when at the root.
class Object {
public:
    ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // Identity
    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& Tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    /// Path from the scene root, "Parent/Child".
    std::string Path() const;

    // Activity
    bool SwitchedOn() const { return activeSelf_; }
    bool IsOn() const { return activeInHierarchy_; }
    /// Activates or deactivates; enable/disable steps of the subtree run before this returns.
    void Switch(bool active);
    bool IsDestroyed() const { return destroyPending_ || !life_->alive; }

    // Hierarchy
    Object* Parent() const { return parent_; }
    const std::vector<std::unique_ptr<Object>>& Children() const { return children_; }
    size_t ChildCount() const { return children_.size(); }
    Object* Child(size_t index) const { return index < children_.size() ? children_[index].get() : nullptr; }
    /// Moves this object under a new parent (nullptr: the scene root). With keepWorld the world pose stays.
    void SetParent(Object* parent, bool keepWorld = true);
    /// A child by name or a descendant by "a/b/c" path; inactive children included.
    Object* Find(std::string_view nameOrPath) const;
    Scene* GetScene() const { return scene_; }
    /// Keeps this root object (and its subtree) alive across scene loads.
    void KeepAcrossScenes();

    // Transform
    Vec3 LocalPosition() const { return localPosition_; }
    void SetLocalPosition(Vec3 p) {
        localPosition_ = p;
        NoteChange();
    }
    Vec3 LocalAngles() const { return localRotation_.ToEuler(); }
    void SetLocalAngles(Vec3 e) { SetLocalRotation(Quat::FromEuler(e)); }
    Quat LocalRotation() const { return localRotation_; }
    void SetLocalRotation(Quat q) {
        localRotation_ = q;
        NoteChange();
    }
    Vec3 LocalScale() const { return localScale_; }
    void SetLocalScale(Vec3 s) {
        localScale_ = s;
        NoteChange();
    }

    Vec3 Position() const;
    void SetPosition(Vec3 world);
    Quat Rotation() const;
    void SetRotation(Quat world);
    Vec3 Angles() const { return Rotation().ToEuler(); }
    void SetAngles(Vec3 e) { SetRotation(Quat::FromEuler(e)); }
    /// The world scale, ignoring skew.
    Vec3 LossyScale() const;
    /// A point from local to world space and back.
    Vec3 TransformPoint(Vec3 local) const;
    /// TransformPoint of each of n points (the same results), climbing the hierarchy once.
    void TransformPoints(Vec3* points, int n) const;
    Vec3 InverseTransformPoint(Vec3 world) const;

    // Components
    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }
    template <typename T>
    T* FindComponent() const;
    /// On this object and its descendants, depth first; inactive ones when includeInactive.
    template <typename T>
    T* FindComponentInTree(bool includeInactive = false) const;
    template <typename T>
    void FindComponentsInTree(std::vector<T*>& out, bool includeInactive = true) const;
    template <typename T>
    T* FindComponentAbove() const;
    /// Adds a component; its creation and enable steps run before this returns (when active).
    template <typename T>
    T* AttachComponent();
    /// Adds a registered component type by name; nullptr when the name is unknown.
    Component* AttachComponent(std::string_view typeName);

    const std::shared_ptr<Life>& LifeToken() const { return life_; }
    uint64_t Sequence() const { return sequence_; }

    // Change watch. A watcher (the interface: one bit per canvas layer) marks the objects whose
    // state it keeps; any later change of a marked object (its transform, its on flag, its
    // children, its components or their enabled flags) raises the object's marks, which the
    // watcher takes with TakeChanges. Marks are never cleared: a stale one costs a needless
    // check, never a missed change.
    void Watch(uint64_t marks) { watchers_ |= marks; }
    uint64_t Watchers() const { return watchers_; }
    /// Raises the object's marks (done by every change listed above, even to the same value).
    void NoteChange() {
        if (watchers_) changes_ |= watchers_;
    }
    /// The marks raised since the last call, cleared.
    static uint64_t TakeChanges() {
        const uint64_t c = changes_;
        changes_ = 0;
        return c;
    }

private:
    friend class World;
    friend class Component;
    Object(World& world, std::string name);
    Component* Attach(std::unique_ptr<Component> c);
    template <typename T, typename F>
    static bool Visit(const Object& o, bool includeInactive, F&& f);

    World& world_;
    std::string name_;
    std::string tag_ = "Untagged";
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool destroyPending_ = false;
    bool dontDestroy_ = false;
    Object* parent_ = nullptr;
    Scene* scene_ = nullptr;
    std::vector<std::unique_ptr<Object>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    Vec3 localPosition_{};
    Quat localRotation_{};
    Vec3 localScale_{1.0f, 1.0f, 1.0f};
    uint64_t sequence_ = 0;
    uint64_t watchers_ = 0;
    static inline uint64_t changes_ = 0;
    std::shared_ptr<Life> life_ = std::make_shared<Life>();
};

}  // namespace engine

#include "engine/core/Component.h"

namespace engine {

template <typename T>
T* Object::FindComponent() const {
    for (const auto& c : components_) {
        if (c->IsDestroyed()) continue;
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    }
    return nullptr;
}

template <typename T, typename F>
bool Object::Visit(const Object& o, bool includeInactive, F&& f) {
    if (!includeInactive && !o.IsOn()) return true;
    for (const auto& c : o.components_) {
        if (c->IsDestroyed()) continue;
        if (auto* t = dynamic_cast<T*>(c.get())) {
            if (!f(t)) return false;
        }
    }
    for (const auto& child : o.children_) {
        if (!Visit<T>(*child, includeInactive, f)) return false;
    }
    return true;
}

template <typename T>
T* Object::FindComponentInTree(bool includeInactive) const {
    T* found = nullptr;
    Visit<T>(*this, includeInactive, [&](T* t) {
        found = t;
        return false;
    });
    return found;
}

template <typename T>
void Object::FindComponentsInTree(std::vector<T*>& out, bool includeInactive) const {
    Visit<T>(*this, includeInactive, [&](T* t) {
        out.push_back(t);
        return true;
    });
}

template <typename T>
T* Object::FindComponentAbove() const {
    for (const Object* o = this; o; o = o->parent_) {
        if (T* t = o->FindComponent<T>()) return t;
    }
    return nullptr;
}

template <typename T>
T* Object::AttachComponent() {
    static_assert(std::is_base_of_v<Component, T>, "components derive from engine::Component");
    return static_cast<T*>(Attach(std::make_unique<T>()));
}

}  // namespace engine
