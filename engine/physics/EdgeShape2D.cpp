/*
 * Holds a line of points and builds one edge between each two neighbours. Valid guards both ways
 * in: the type's validation through Check, and SetPoints, which keeps the old points when the new
 * ones fail.
 */
#include "engine/physics/EdgeShape2D.h"

#include <cmath>
#include <string>

#include "engine/core/Object.h"
#include "engine/data/Log.h"
#include "engine/physics/ShapeBuilder.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(EdgeShape2D, "EdgeShape2D");

namespace {

bool Valid(const std::vector<Vec2>& points, std::string& why) {
    if (points.size() < 2) return (why = "needs at least 2 points, found " + std::to_string(points.size()), false);
    for (size_t i = 0; i < points.size(); ++i) {
        if (!std::isfinite(points[i].x) || !std::isfinite(points[i].y)) {
            return (why = "point " + std::to_string(i) + " is not a finite number", false);
        }
        // Only neighbours are compared, so a line may return to an earlier point and close a loop.
        // Both points are known to be finite here.
        if (i > 0 && Vec2::Distance(points[i - 1], points[i]) < 1e-4f) {
            return (why = "points " + std::to_string(i - 1) + " and " + std::to_string(i) + " coincide", false);
        }
    }
    return true;
}

void Check(const EdgeShape2D& c, ValidationReport& report) {
    std::string why;
    if (!Valid(c.Points(), why)) report.Fail("points", why);
}

}  // namespace

void EdgeShape2D::Describe(TypeBuilder<EdgeShape2D>& b) {
    b.Inherit<Shape2D>();
    b.Field("points", &EdgeShape2D::points_);
    b.Validate(&Check);
}

void EdgeShape2D::SetPoints(std::vector<Vec2> points) {
    std::string why;
    if (!Valid(points, why)) {
        Log::Error(GetObject().Path() + " EdgeShape2D: points refused (" + why + "); kept the old ones");
        return;
    }
    points_ = std::move(points);
    ShapeChanged();
}

void EdgeShape2D::BuildShapes(ShapeBuilder& builder) const {
    // Four points give three edges. Writing i + 1 < size avoids the unsigned wrap that size - 1
    // has on an empty list.
    for (size_t i = 0; i + 1 < points_.size(); ++i) builder.AddEdge(points_[i], points_[i + 1]);
}

}  // namespace engine
