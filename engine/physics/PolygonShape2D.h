#pragma once
#include <string>
#include <vector>

#include "engine/physics/Shape2D.h"

namespace engine {

/// A polygon shape: `points` in local units, in either winding, a simple polygon (convex or
/// not, edges never crossing). Convex polygons of up to 8 points are one shape; others are cut into
/// triangles.
class PolygonShape2D : public Shape2D {
public:
    const std::vector<Vec2>& Points() const { return points_; }
    /// Refused (logged) when the points do not form a simple polygon with an area.
    void SetPoints(std::vector<Vec2> points);

    /// Splits a simple polygon into triangles (counter-clockwise); false with the reason when it is not one.
    static bool Triangulate(const std::vector<Vec2>& points, std::vector<Vec2>& triangles, std::string& why);

    static void Describe(TypeBuilder<PolygonShape2D>& b);

protected:
    void BuildShapes(ShapeBuilder& builder) const override;

private:
    std::vector<Vec2> points_{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
};

}  // namespace engine
