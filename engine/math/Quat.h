#pragma once
#include "engine/math/Vec3.h"

namespace engine {

/// A unit quaternion for composing rotations; scene data speaks Euler degrees.
struct Quat {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;

    /// Rotation from Euler degrees, applied z, then x, then y.
    static Quat FromEuler(Vec3 degrees);
    /// Euler degrees (each in [0, 360)) of this rotation, same order as FromEuler.
    Vec3 ToEuler() const;
    Quat operator*(const Quat& o) const;
    Vec3 Rotate(Vec3 v) const {
        if (x == 0.0f && y == 0.0f && z == 0.0f) return v;  // most objects are not turned
        const Vec3 u{x, y, z};
        const Vec3 t = Vec3::Cross(u, v) * 2.0f;
        return v + t * w + Vec3::Cross(u, t);
    }
    Quat Inverse() const { return {-x, -y, -z, w}; }
    constexpr bool operator==(const Quat&) const = default;
};

}  // namespace engine
