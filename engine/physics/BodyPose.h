#pragma once
#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"

namespace engine {

class Object;

/// The pose a physics body last agreed on with its object's transform: tells a teleport by game
/// code (the object moved since) from the body's own motion, and turns body angles back into rotations.
struct BodyPose {
    Vec3 position{};
    Quat rotation{};
    /// The rotation with its turn about the world z axis taken out (keeps tilts and mirrors).
    Quat base{};
    /// The turn about the world z axis, in radians.
    float angle = 0.0f;
    /// The object's world pose was not finite at the last capture: the pose above is the last good one.
    bool held = false;

    /// True when the object's world pose differs from the one recorded.
    bool Moved(const Object& o) const;
    /// Records the object's current world pose and derives the body angle from it. A pose that is
    /// not finite is not taken (logged once): the last good one stays.
    void Capture(const Object& o);
    /// Records the pose after the object was moved to follow the body.
    void Follow(const Object& o, float bodyAngle);
    /// The world rotation that corresponds to a body angle (radians).
    Quat RotationFor(float bodyAngle) const;

    /// The turn about the world z axis of a rotation, in radians.
    static float AngleOf(const Quat& q);
    /// A rotation about the world z axis, in radians.
    static Quat AboutZ(float radians);
};

}  // namespace engine
