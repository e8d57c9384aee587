#include "engine/physics/BodyPose.h"

#include <cmath>

#include "engine/core/Object.h"

namespace engine {

namespace {
bool Same(const Quat& a, const Quat& b) { return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w; }
}  // namespace

bool BodyPose::Moved(const Object& o) const {
    return !(o.Position() == position) || !Same(o.Rotation(), rotation);
}

void BodyPose::Capture(const Object& o) {
    position = o.Position();
    rotation = o.Rotation();
    angle = AngleOf(rotation);
    base = AboutZ(-angle) * rotation;
}

void BodyPose::Follow(const Object& o, float bodyAngle) {
    position = o.Position();
    rotation = o.Rotation();
    angle = bodyAngle;
}

Quat BodyPose::RotationFor(float bodyAngle) const { return AboutZ(bodyAngle) * base; }

float BodyPose::AngleOf(const Quat& q) {
    const Vec3 x = q.Rotate({1.0f, 0.0f, 0.0f});
    if (std::fabs(x.x) < 1e-6f && std::fabs(x.y) < 1e-6f) return 0.0f;  // the x axis points along z
    return std::atan2(x.y, x.x);
}

Quat BodyPose::AboutZ(float radians) {
    const float half = radians * 0.5f;
    return {0.0f, 0.0f, std::sin(half), std::cos(half)};
}

}  // namespace engine
