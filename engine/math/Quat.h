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
    Vec3 Rotate(Vec3 v) const;
    Quat Inverse() const { return {-x, -y, -z, w}; }
};

}  // namespace engine
