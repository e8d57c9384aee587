/*
 * Builds a capsule from simpler shapes: a box for the straight part and a circle at each end, or a
 * lone circle when there is no straight part. Size and direction are checked and stored here, and
 * a change to either asks the base to update the shape.
 */
#include "engine/physics/CapsuleShape2D.h"

#include <cmath>
#include <string>

#include "engine/core/Object.h"
#include "engine/data/Log.h"
#include "engine/physics/ShapeBuilder.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(CapsuleShape2D, "CapsuleShape2D");

namespace {
// Both sides must be positive and finite whichever way the capsule runs, since direction can swap
// their roles later.
bool Valid(Vec2 size) { return size.x > 0.0f && size.y > 0.0f && std::isfinite(size.x) && std::isfinite(size.y); }

void Check(const CapsuleShape2D& c, ValidationReport& report) {
    if (!Valid(c.Size())) {
        report.Fail("size", "must be above 0 in both axes, found (" + std::to_string(c.Size().x) + ", " +
                                std::to_string(c.Size().y) + ")");
    }
}
}  // namespace

void CapsuleShape2D::Describe(TypeBuilder<CapsuleShape2D>& b) {
    b.Inherit<Shape2D>();
    b.Field("size", &CapsuleShape2D::size_).Field("direction", &CapsuleShape2D::direction_);
    b.Validate(&Check);
}

void CapsuleShape2D::SetSize(Vec2 size) {
    if (!Valid(size)) {
        Log::Error(GetObject().Path() + " CapsuleShape2D: size must be above 0 in both axes; kept the old size");
        return;
    }
    size_ = size;
    ShapeChanged();
}

void CapsuleShape2D::SetDirection(CapsuleDirection direction) {
    direction_ = direction;
    ShapeChanged();
}

void CapsuleShape2D::BuildShapes(ShapeBuilder& builder) const {
    const bool vertical = direction_ == CapsuleDirection::Vertical;
    const float along = vertical ? size_.y : size_.x;
    const float across = vertical ? size_.x : size_.y;
    // The round ends span the width; a capsule no longer than it is wide is a circle of that width.
    const float radius = across * 0.5f;
    const float straight = along - across;
    // A vertical (2, 1) ends here as a circle of radius 1, so it stands 2 high: the width wins
    // over the length.
    if (straight <= 0.0f) {
        builder.AddCircle({0.0f, 0.0f}, radius);
        return;
    }
    const Vec2 axis = vertical ? Vec2{0.0f, 1.0f} : Vec2{1.0f, 0.0f};
    // A vertical (0.5, 1) has radius 0.25 and a straight part of 0.5: a 0.5 by 0.5 box with
    // circles at y = 0.25 and -0.25, reaching 0.5 each way.
    builder.AddBox({0.0f, 0.0f}, vertical ? Vec2{across, straight} : Vec2{straight, across});
    builder.AddCircle(axis * (straight * 0.5f), radius);
    builder.AddCircle(axis * (-straight * 0.5f), radius);
}

}  // namespace engine
