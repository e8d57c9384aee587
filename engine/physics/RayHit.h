#pragma once
#include "engine/math/Vec3.h"

namespace engine {

class Shape3D;
class Object;

/// What a 3D ray found.
struct RayHit {
    Shape3D* shape = nullptr;
    Object* object = nullptr;
    /// World point of the hit, in world units.
    Vec3 point{};
    /// Unit surface normal at the hit, pointing out of the shape.
    Vec3 normal{};
    /// World units from the ray's origin.
    float distance = 0.0f;
};

}  // namespace engine
