#pragma once
#include "engine/math/Vec3.h"

namespace engine {

class Collider3D;
class Object;

/// What a 3D ray found.
struct RaycastHit {
    Collider3D* collider = nullptr;
    Object* object = nullptr;
    /// World point of the hit, in world units.
    Vec3 point{};
    /// Unit surface normal at the hit, pointing out of the collider.
    Vec3 normal{};
    /// World units from the ray's origin.
    float distance = 0.0f;
};

}  // namespace engine
