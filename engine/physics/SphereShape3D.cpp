/*
 * Implements the sphere shape for 3D ray queries: it validates the radius on load and on change,
 * and intersects rays with the sphere as the object's transform places it at that moment.
 */
#include "engine/physics/SphereShape3D.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Object.h"
#include "engine/data/Log.h"
#include "engine/math/Ray.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(SphereShape3D, "SphereShape3D");

namespace {
// NaN fails the first comparison and infinity the second.
bool Valid(float r) { return r >= 0.0f && std::isfinite(r); }

void Check(const SphereShape3D& c, ValidationReport& report) {
    if (!Valid(c.Radius())) report.Fail("radius", "must not be negative, found " + std::to_string(c.Radius()));
}
}  // namespace

void SphereShape3D::Describe(TypeBuilder<SphereShape3D>& b) {
    b.Inherit<Shape3D>();
    b.Field("radius", &SphereShape3D::radius_);
    b.Validate(&Check);
}

void SphereShape3D::SetRadius(float radius) {
    if (!Valid(radius)) {
        Log::Error(GetObject().Path() + " SphereShape3D: radius must not be negative; kept the old radius");
        return;
    }
    radius_ = radius;
}

bool SphereShape3D::Raycast(const Ray& ray, float maxDistance, RayHit& hit) const {
    const Object& o = GetObject();
    const Vec3 s = o.LossyScale();
    const float r = radius_ * std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
    const Vec3 centre = o.TransformPoint(Center());
    const Vec3 m = ray.origin - centre;
    // With a unit direction, hits satisfy t*t + 2bt + c = 0. A ray aimed at the centre from 5
    // units away, with radius 1, has b = -5, c = 24 and disc = 1, so t = 4.
    const float b = Vec3::Dot(m, ray.direction);
    const float c = Vec3::Dot(m, m) - r * r;
    if (c <= 0.0f) return false;  // starts inside
    if (b > 0.0f) return false;   // points away
    const float disc = b * b - c;
    if (disc < 0.0f) return false;
    // The smaller root is the entry point; the larger is where the ray leaves.
    const float t = -b - std::sqrt(disc);
    if (t < 0.0f || t > maxDistance) return false;
    hit.shape = const_cast<SphereShape3D*>(this);
    hit.object = &const_cast<Object&>(o);
    hit.distance = t;
    hit.point = ray.origin + ray.direction * t;
    // A sphere scaled to nothing gets a zero normal instead of a division by zero.
    hit.normal = r > 0.0f ? (hit.point - centre) / r : Vec3{};
    return true;
}

}  // namespace engine
