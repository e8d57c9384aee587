#pragma once
#include "engine/physics/Collider2D.h"

namespace engine {

/// A circle collider: `radius` in local units (scaled by the larger of the object's x and y scales).
class CircleCollider2D : public Collider2D {
public:
    float Radius() const { return radius_; }
    /// Refused (logged) unless above 0.
    void SetRadius(float radius);

    static void Describe(TypeBuilder<CircleCollider2D>& b);

protected:
    void BuildShapes(ColliderShapeBuilder& builder) const override;

private:
    float radius_ = 0.5f;
};

}  // namespace engine
