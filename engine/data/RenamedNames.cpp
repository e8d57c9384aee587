/*
 * Looks an old name up in a fixed table by linear scan and turns a match into a suffix for an
 * error message. Hint depends on Current, and an empty result from Current is the one sign for
 * "not renamed", so every row needs a non-empty current name.
 */
#include "engine/data/RenamedNames.h"

#include <iterator>

namespace engine {

namespace {

struct Renamed {
    std::string_view old;
    std::string_view current;
};

constexpr Renamed kRenamed[] = {
    // component types
    {"Rigidbody2D", "Body2D"},
    {"BoxCollider2D", "BoxShape2D"},
    {"CircleCollider2D", "CircleShape2D"},
    {"CapsuleCollider2D", "CapsuleShape2D"},
    {"PolygonCollider2D", "PolygonShape2D"},
    {"EdgeCollider2D", "EdgeShape2D"},
    {"BoxCollider3D", "BoxShape3D"},
    {"SphereCollider3D", "SphereShape3D"},
    {"SpriteRenderer", "Sprite"},
    {"LineRenderer", "Line"},
    {"Animator", "Animation"},
    {"UIRect", "Placement"},
    {"CanvasGroup", "FadeGroup"},
    {"EventTrigger", "PointerActions"},
    // fields
    {"linearDrag", "linearDamping"},
    {"angularDrag", "angularDamping"},
    {"bounciness", "restitution"},
    {"freezeRotation", "lockRotation"},
    {"freezePositionX", "lockX"},
    {"freezePositionY", "lockY"},
    {"unscaledTime", "realTime"},
    {"useUnscaledTime", "useRealTime"},
    // object keys and curve properties
    {"active", "on"},
};

}  // namespace

std::string_view RenamedNames::Current(std::string_view old) {
    for (const Renamed& r : kRenamed) {
        // The match is exact and case-sensitive. The returned view points at a string literal, so
        // it outlives the call.
        if (r.old == old) return r.current;
    }
    return {};
}

std::string RenamedNames::Hint(std::string_view old) {
    const std::string_view now = Current(old);
    // For "bounciness" the result is ` (now "restitution")`; the leading space lets a caller
    // append it straight after the quoted name.
    if (now.empty()) return {};
    return " (now \"" + std::string(now) + "\")";
}

}  // namespace engine
