#pragma once
#include <vector>

#include "engine/physics/Shape2D.h"

namespace engine {

/// A line shape: segments joining `points` (local units) in order, solid from both sides.
/// It has no inside, so point queries never find it.
class EdgeShape2D : public Shape2D {
public:
    const std::vector<Vec2>& Points() const { return points_; }
    /// Refused (logged) with fewer than 2 points or two successive points at the same place.
    void SetPoints(std::vector<Vec2> points);

    static void Describe(TypeBuilder<EdgeShape2D>& b);

protected:
    void BuildShapes(ShapeBuilder& builder) const override;

private:
    std::vector<Vec2> points_{{-0.5f, 0.0f}, {0.5f, 0.0f}};
};

}  // namespace engine
