#pragma once
#include <limits>

#include "engine/physics/RayHit.h"

namespace engine {

struct Ray;

/// 3D ray queries against the enabled 3D shapes (BoxShape3D, SphereShape3D). With
/// Camera::RayThrough this picks what lies under a screen point. Allocates nothing.
class Physics3D {
public:
    /// The nearest shape the ray enters within maxDistance world units (the first enabled on a
    /// tie); false, with `hit` untouched, when there is none or the direction is zero.
    static bool Raycast(const Ray& ray, RayHit& hit, float maxDistance = std::numeric_limits<float>::infinity());
};

}  // namespace engine
