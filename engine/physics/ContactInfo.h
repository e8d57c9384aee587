#pragma once
#include <string>
#include <string_view>

#include "engine/math/Vec2.h"

namespace engine {

class Object;
class Collider2D;
class Rigidbody2D;

/// One side's view of a 2D contact, given to OnTriggerEnter2D/Exit2D and OnCollisionEnter2D/Exit2D
/// after the physics step that found it. Pointers and names are valid while the handler runs.
struct ContactInfo {
    /// The other object; nullptr only in an exit whose other object has been destroyed since.
    Object* otherObject = nullptr;
    /// The other collider; nullptr when it has been destroyed since (exits only).
    Collider2D* otherCollider = nullptr;
    /// The body the other collider belongs to, or nullptr when it has none of its own.
    Rigidbody2D* otherRigidbody = nullptr;
    /// This side's collider (on the receiving object or on a child of the receiving body).
    Collider2D* collider = nullptr;
    /// World point of the contact, in world units (for triggers, the middle of the shapes' overlap).
    Vec2 point{};
    /// Unit normal pointing from the other collider towards this one (zero for triggers).
    Vec2 normal{};
    /// True for trigger contacts, false for collisions.
    bool isTrigger = false;

    /// The other object's name, also after it was destroyed.
    const std::string& OtherName() const;
    /// The other object's tag, also after it was destroyed.
    const std::string& OtherTag() const;
    bool CompareTag(std::string_view tag) const { return OtherTag() == tag; }

    /// Name and tag kept for an other object that was destroyed before delivery (set by the dispatcher).
    const std::string* goneName = nullptr;
    const std::string* goneTag = nullptr;
};

}  // namespace engine
