#pragma once
#include "engine/math/Vec2.h"

namespace engine {

class Shape2D;
class Object;
class Body2D;

/// What a 2D ray or point query found; empty (false) when it found nothing.
struct RayHit2D {
    Shape2D* shape = nullptr;
    Object* object = nullptr;
    Body2D* body = nullptr;
    /// World point of the hit, in world units (the origin when the ray starts inside).
    Vec2 point{};
    /// Surface normal at the hit, pointing out of the shape (zero for point queries).
    Vec2 normal{};
    /// World units from the origin along the ray.
    float distance = 0.0f;
    explicit operator bool() const { return shape != nullptr; }
};

}  // namespace engine
