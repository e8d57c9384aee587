/*
 * Answers ray queries against a turned and scaled box by clipping the ray to three pairs of
 * parallel faces. Each query reads the object's transform and the size afresh, so the setter has
 * nothing to rebuild.
 */
#include "engine/physics/BoxShape3D.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <utility>

#include "engine/core/Object.h"
#include "engine/data/Log.h"
#include "engine/math/Ray.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(BoxShape3D, "BoxShape3D");

namespace {
// Zero is allowed, which gives a flat box. The sum is finite only if each side is, so one test
// covers three.
bool Valid(Vec3 s) { return s.x >= 0.0f && s.y >= 0.0f && s.z >= 0.0f && std::isfinite(s.x + s.y + s.z); }

void Check(const BoxShape3D& c, ValidationReport& report) {
    if (!Valid(c.Size())) report.Fail("size", "must not be negative in any axis");
}
}  // namespace

void BoxShape3D::Describe(TypeBuilder<BoxShape3D>& b) {
    b.Inherit<Shape3D>();
    b.Field("size", &BoxShape3D::size_);
    b.Validate(&Check);
}

void BoxShape3D::SetSize(Vec3 size) {
    if (!Valid(size)) {
        Log::Error(GetObject().Path() + " BoxShape3D: size must not be negative; kept the old size");
        return;
    }
    size_ = size;
}

bool BoxShape3D::Raycast(const Ray& ray, float maxDistance, RayHit& hit) const {
    const Object& o = GetObject();
    const Quat rot = o.Rotation();
    const Quat inv = rot.Inverse();
    const Vec3 scale = o.LossyScale();
    const Vec3 centre = o.TransformPoint(Center());
    const Vec3 half{std::fabs(size_.x * scale.x) * 0.5f, std::fabs(size_.y * scale.y) * 0.5f,
                    std::fabs(size_.z * scale.z) * 0.5f};
    // Slabs in the box's own frame (turned, not scaled: the extents carry the scale).
    const Vec3 p = inv.Rotate(ray.origin - centre);
    // Not normalised, so distances count in lengths of ray.direction and are world units when that
    // has length 1.
    const Vec3 d = inv.Rotate(ray.direction);
    const float po[3] = {p.x, p.y, p.z};
    const float dv[3] = {d.x, d.y, d.z};
    const float h[3] = {half.x, half.y, half.z};
    float enter = -std::numeric_limits<float>::infinity();
    float exit = std::numeric_limits<float>::infinity();
    int axis = -1;
    float sign = 0.0f;
    for (int i = 0; i < 3; ++i) {
        // A ray parallel to this pair of faces cannot be divided by; it misses unless it already
        // runs between them.
        if (std::fabs(dv[i]) < 1e-12f) {
            if (po[i] < -h[i] || po[i] > h[i]) return false;
            continue;
        }
        // With half extent 1, origin -3 and direction 1 this gives 2 and 4, entering the low face.
        // From 3 with direction -1 it gives 4 and 2, so they are swapped and the high face is
        // entered.
        float t0 = (-h[i] - po[i]) / dv[i];
        float t1 = (h[i] - po[i]) / dv[i];
        float s = -1.0f;  // entering through the low face
        if (t0 > t1) {
            std::swap(t0, t1);
            s = 1.0f;
        }
        // The ray is inside once it has entered the last slab, so the latest entry gives both the
        // distance and the face.
        if (t0 > enter) {
            enter = t0;
            axis = i;
            sign = s;
        }
        exit = std::min(exit, t1);
        if (enter > exit) return false;
    }
    if (axis < 0 || enter < 0.0f || enter > maxDistance) return false;  // parallel inside, behind or starting inside
    Vec3 n{};
    if (axis == 0) n.x = sign;
    if (axis == 1) n.y = sign;
    if (axis == 2) n.z = sign;
    hit.shape = const_cast<BoxShape3D*>(this);
    hit.object = &const_cast<Object&>(o);
    hit.distance = enter;
    hit.point = ray.origin + ray.direction * enter;
    // The frame was turned but not scaled, so the rotation alone brings the normal back to world
    // space.
    hit.normal = rot.Rotate(n);
    return true;
}

}  // namespace engine
