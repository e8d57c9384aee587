/*
 * Describes a circle around the local origin to the 2D shape base, with one radius test shared by
 * validation and the setter.
 */
#include "engine/physics/CircleShape2D.h"

#include <cmath>
#include <string>

#include "engine/core/Object.h"
#include "engine/data/Log.h"
#include "engine/physics/ShapeBuilder.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(CircleShape2D, "CircleShape2D");

namespace {
// NaN fails the comparison; infinity passes it and is caught by isfinite.
bool Valid(float r) { return r > 0.0f && std::isfinite(r); }

void Check(const CircleShape2D& c, ValidationReport& report) {
    if (!Valid(c.Radius())) report.Fail("radius", "must be above 0, found " + std::to_string(c.Radius()));
}
}  // namespace

void CircleShape2D::Describe(TypeBuilder<CircleShape2D>& b) {
    b.Inherit<Shape2D>();
    b.Field("radius", &CircleShape2D::radius_);
    b.Validate(&Check);
}

void CircleShape2D::SetRadius(float radius) {
    if (!Valid(radius)) {
        Log::Error(GetObject().Path() + " CircleShape2D: radius must be above 0; kept the old radius");
        return;
    }
    // Stored before ShapeChanged, so that a rebuild through BuildShapes reads the new radius.
    radius_ = radius;
    ShapeChanged();
}

void CircleShape2D::BuildShapes(ShapeBuilder& builder) const { builder.AddCircle({0.0f, 0.0f}, radius_); }

}  // namespace engine
