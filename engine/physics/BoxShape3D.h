#pragma once
#include "engine/physics/Shape3D.h"

namespace engine {

/// A box for 3D ray queries: `size` in local units around `center`, turned and scaled with the object.
class BoxShape3D : public Shape3D {
public:
    Vec3 Size() const { return size_; }
    void SetSize(Vec3 size);

    bool Raycast(const Ray& ray, float maxDistance, RayHit& hit) const override;

    static void Describe(TypeBuilder<BoxShape3D>& b);

private:
    Vec3 size_{1.0f, 1.0f, 1.0f};
};

}  // namespace engine
