/*
 * Converts between Euler degrees and unit quaternions and composes rotations. In a product the
 * right-hand factor acts first, which is how FromEuler gets its order; ToEuler undoes that order,
 * with separate paths for pure z turns and for x close to 90 degrees either way.
 */
#include "engine/math/Quat.h"

#include <cmath>

namespace engine {

namespace {
constexpr float kDegToRad = 3.14159265358979f / 180.0f;
constexpr float kRadToDeg = 180.0f / 3.14159265358979f;

float Wrap360(float deg) {
    float r = std::fmod(deg, 360.0f);
    // fmod keeps the sign of its input, so -90 arrives here as -90 and leaves as 270.
    if (r < 0.0f) r += 360.0f;
    // Rounding noise just below a full turn reads as 0 instead of 359.9999.
    if (r >= 360.0f - 1e-4f) r = 0.0f;
    if (std::fabs(r) < 1e-4f) r = 0.0f;
    return r;
}

Quat AxisAngle(float ax, float ay, float az, float deg) {
    const float half = deg * kDegToRad * 0.5f;
    const float s = std::sin(half);
    return {ax * s, ay * s, az * s, std::cos(half)};
}
}  // namespace

Quat Quat::FromEuler(Vec3 d) {
    // Applied z first, then x, then y: q = qy * qx * qz.
    return AxisAngle(0, 1, 0, d.y) * AxisAngle(1, 0, 0, d.x) * AxisAngle(0, 0, 1, d.z);
}

Quat Quat::operator*(const Quat& o) const {
    return {w * o.x + x * o.w + y * o.z - z * o.y,
            w * o.y - x * o.z + y * o.w + z * o.x,
            w * o.z + x * o.y - y * o.x + z * o.w,
            w * o.w - x * o.x - y * o.y - z * o.z};
}

Vec3 Quat::ToEuler() const {
    // Pure z rotations are by far the common case in a 2D game: keep them exact.
    if (std::fabs(x) < 1e-7f && std::fabs(y) < 1e-7f) {
        return {0.0f, 0.0f, Wrap360(2.0f * std::atan2(z, w) * kRadToDeg)};
    }
    const float sinX = 2.0f * (w * x - y * z);
    float ex = 0.0f, ey = 0.0f, ez = 0.0f;
    // Here y and z turn about the same axis and only their combination is known, so all of it goes
    // into y.
    if (std::fabs(sinX) >= 0.9999f) {
        ex = std::copysign(90.0f, sinX);
        ey = 2.0f * std::atan2(y, w) * kRadToDeg;
        ez = 0.0f;
    } else {
        ex = std::asin(sinX) * kRadToDeg;
        ey = std::atan2(2.0f * (w * y + x * z), 1.0f - 2.0f * (x * x + y * y)) * kRadToDeg;
        ez = std::atan2(2.0f * (w * z + x * y), 1.0f - 2.0f * (x * x + z * z)) * kRadToDeg;
    }
    return {Wrap360(ex), Wrap360(ey), Wrap360(ez)};
}

}  // namespace engine
