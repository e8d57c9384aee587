#pragma once
#include "engine/physics/Shape3D.h"

namespace engine {

/// A sphere for 3D ray queries: `radius` in local units around `center`, scaled by the object's
/// largest scale.
class SphereShape3D : public Shape3D {
public:
    float Radius() const { return radius_; }
    void SetRadius(float radius);

    bool Raycast(const Ray& ray, float maxDistance, RayHit& hit) const override;

    static void Describe(TypeBuilder<SphereShape3D>& b);

private:
    float radius_ = 0.5f;
};

}  // namespace engine
