#include "engine/physics/Physics3D.h"

#include <cmath>

#include "engine/core/Object.h"
#include "engine/physics/Collider3D.h"
#include "engine/render/Camera.h"

namespace engine {

bool Physics3D::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) {
    const float length = ray.direction.Length();
    if (!(length > 1e-6f) || !std::isfinite(length) || std::isnan(maxDistance) || maxDistance < 0.0f) return false;
    const Ray unit{ray.origin, ray.direction / length};
    bool found = false;
    RaycastHit best;
    for (const Collider3D* c : Collider3D::Enabled()) {
        if (c->IsDestroyed() || !c->IsActiveAndEnabled()) continue;
        RaycastHit h;
        if (!c->Raycast(unit, maxDistance, h)) continue;
        if (!found || h.distance < best.distance) {
            best = h;
            found = true;
        }
    }
    if (found) hit = best;
    return found;
}

}  // namespace engine
