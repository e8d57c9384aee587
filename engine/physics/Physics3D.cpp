/*
 * Finds the nearest 3D hit by testing the enabled shapes one after another, so the cost grows with
 * their number.
 */
#include "engine/physics/Physics3D.h"

#include <cmath>

#include "engine/core/Object.h"
#include "engine/math/Ray.h"
#include "engine/physics/Shape3D.h"

namespace engine {

bool Physics3D::Raycast(const Ray& ray, RayHit& hit, float maxDistance) {
    const float length = ray.direction.Length();
    if (!(length > 1e-6f) || !std::isfinite(length) || std::isnan(maxDistance) || maxDistance < 0.0f) return false;
    // A unit direction makes hit distances world units, comparable with maxDistance.
    const Ray unit{ray.origin, ray.direction / length};
    bool found = false;
    RayHit best;
    for (const Shape3D* c : Shape3D::Enabled()) {
        if (c->IsDestroyed() || !c->IsOnAndEnabled()) continue;
        RayHit h;
        if (!c->Raycast(unit, maxDistance, h)) continue;
        // The strict comparison keeps the earlier shape on a tie.
        if (!found || h.distance < best.distance) {
            best = h;
            found = true;
        }
    }
    if (found) hit = best;
    return found;
}

}  // namespace engine
