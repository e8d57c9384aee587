#pragma once
#include <string>
#include <string_view>

#include "engine/math/Vec2.h"

namespace engine {

class Object;
class Shape2D;
class Body2D;

/// One side's view of a 2D contact, given to OnTriggerBegin/Exit2D and OnContactBegin/Exit2D
/// after the physics step that found it. Pointers and names are valid while the handler runs.
struct ContactInfo {
    /// The other object; nullptr only in an exit whose other object has been destroyed since.
    Object* otherObject = nullptr;
    /// The other shape; nullptr when it has been destroyed since (exits only).
    Shape2D* otherShape = nullptr;
    /// The body the other shape belongs to, or nullptr when it has none of its own.
    Body2D* otherBody = nullptr;
    /// This side's shape (on the receiving object or on a child of the receiving body).
    Shape2D* shape = nullptr;
    /// World point of the contact, in world units (for triggers, the middle of the shapes' overlap).
    Vec2 point{};
    /// Unit normal pointing from the other shape towards this one (zero for triggers).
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
