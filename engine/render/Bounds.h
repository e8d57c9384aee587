#pragma once
#include <algorithm>

#include "engine/math/Vec3.h"

namespace engine {

/// An axis-aligned box in world units: what a renderer covers.
struct Bounds {
    Vec3 center{};
    /// Full size along each axis (twice the extents).
    Vec3 size{};

    Vec3 Extents() const { return size * 0.5f; }
    Vec3 Min() const { return center - Extents(); }
    Vec3 Max() const { return center + Extents(); }
    bool Contains(Vec3 p) const {
        const Vec3 lo = Min();
        const Vec3 hi = Max();
        return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
    }
    /// The box spanning two corners.
    static Bounds FromMinMax(Vec3 lo, Vec3 hi) { return {(lo + hi) * 0.5f, hi - lo}; }
    /// Grows the box to hold a point.
    void Encapsulate(Vec3 p) {
        const Vec3 lo = Min();
        const Vec3 hi = Max();
        *this = FromMinMax({std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)},
                           {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)});
    }
};

}  // namespace engine
