/*
 * Gives a 2D collider one circle on the local origin. The radius goes to the builder unscaled, and
 * the same test guards the setter and the validation hook.
 */
#include "engine/physics/CircleCollider2D.h"

#include <cmath>
#include <string>

#include "engine/core/Object.h"
#include "engine/data/Log.h"
#include "engine/physics/ColliderShapeBuilder.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(CircleCollider2D, "CircleCollider2D");

namespace {
// Zero, negative, NaN and infinite radii all fail.
bool Valid(float r) { return r > 0.0f && std::isfinite(r); }

void Check(const CircleCollider2D& c, ValidationReport& report) {
    if (!Valid(c.Radius())) report.Fail("radius", "must be above 0, found " + std::to_string(c.Radius()));
}
}  // namespace

void CircleCollider2D::Describe(TypeBuilder<CircleCollider2D>& b) {
    b.Inherit<Collider2D>();
    b.Field("radius", &CircleCollider2D::radius_);
    b.Validate(&Check);
}

void CircleCollider2D::SetRadius(float radius) {
    if (!Valid(radius)) {
        Log::Error(GetObject().Path() + " CircleCollider2D: radius must be above 0; kept the old radius");
        return;
    }
    radius_ = radius;
    // Re-makes the fixtures at the new radius if the collider is attached; otherwise the next
    // attach reads it.
    ShapeChanged();
}

void CircleCollider2D::BuildShapes(ColliderShapeBuilder& builder) const { builder.AddCircle({0.0f, 0.0f}, radius_); }

}  // namespace engine
