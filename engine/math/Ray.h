#pragma once
#include "engine/math/Vec3.h"

namespace engine {

/// A ray in world space.
struct Ray {
    Vec3 origin{};
    Vec3 direction{0, 0, 1};
    Vec3 At(float t) const { return origin + direction * t; }
};

}  // namespace engine
