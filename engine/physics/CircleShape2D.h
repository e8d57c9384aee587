#pragma once
#include "engine/physics/Shape2D.h"

namespace engine {

/// A circle shape: `radius` in local units (scaled by the larger of the object's x and y scales).
class CircleShape2D : public Shape2D {
public:
    float Radius() const { return radius_; }
    /// Refused (logged) unless above 0.
    void SetRadius(float radius);

    static void Describe(TypeBuilder<CircleShape2D>& b);

protected:
    void BuildShapes(ShapeBuilder& builder) const override;

private:
    float radius_ = 0.5f;
};

}  // namespace engine
