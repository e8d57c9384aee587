#include "engine/physics/BodyPose.h"

#include <cmath>

#include "engine/core/Object.h"
#include "engine/data/Log.h"
#include "engine/math/Numbers.h"

namespace engine {

namespace {
bool Same(const Quat& a, const Quat& b) { return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w; }
bool Finite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
}  // namespace

bool BodyPose::Moved(const Object& o) const {
    if (held) return Finite(o.Position());  // held at the last good pose until the object is finite again
    return !(o.Position() == position) || !Same(o.Rotation(), rotation);
}

void BodyPose::Capture(const Object& o) {
    const Vec3 p = o.Position();
    const Quat r = o.Rotation();
    const float a = AngleOf(r);
    if (!Finite(p) || !std::isfinite(a) || !std::isfinite(r.w)) {
        // Box2D cannot take it (its checks abort): the body stays at its last good pose.
        if (!held) {
            Log::Write("physics: " + o.Path() + " has a world pose that is not finite; its body stays at (" +
                       Numbers::Format(position.x, "0.#") + ", " + Numbers::Format(position.y, "0.#") + ")");
        }
        held = true;
        return;
    }
    held = false;
    position = p;
    rotation = r;
    angle = a;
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
