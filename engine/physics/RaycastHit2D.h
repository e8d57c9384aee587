#pragma once
#include "engine/math/Vec2.h"

namespace engine {

class Collider2D;
class Object;
class Rigidbody2D;

/// What a 2D ray or point query found; empty (false) when it found nothing.
struct RaycastHit2D {
    Collider2D* collider = nullptr;
    Object* object = nullptr;
    Rigidbody2D* rigidbody = nullptr;
    /// World point of the hit, in world units (the origin when the ray starts inside).
    Vec2 point{};
    /// Surface normal at the hit, pointing out of the collider (zero for point queries).
    Vec2 normal{};
    /// World units from the origin along the ray.
    float distance = 0.0f;
    explicit operator bool() const { return collider != nullptr; }
};

}  // namespace engine
