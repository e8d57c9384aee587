/*
 * Gives a 2D collider its rectangle, one box centred on the local origin. One size test serves
 * both entrances: the validation hook reports a bad size as a failure, while the setter logs it
 * and keeps the old one.
 */
#include "engine/physics/BoxCollider2D.h"

#include <cmath>
#include <string>

#include "engine/core/Object.h"
#include "engine/data/Log.h"
#include "engine/physics/ColliderShapeBuilder.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(BoxCollider2D, "BoxCollider2D");

namespace {
// NaN fails the comparisons and infinity the isfinite tests, so (2, 0) and (inf, 1) are both
// refused.
bool Valid(Vec2 size) { return size.x > 0.0f && size.y > 0.0f && std::isfinite(size.x) && std::isfinite(size.y); }

void Check(const BoxCollider2D& c, ValidationReport& report) {
    if (!Valid(c.Size())) {
        report.Fail("size", "must be above 0 in both axes, found (" + std::to_string(c.Size().x) + ", " +
                                std::to_string(c.Size().y) + ")");
    }
}
}  // namespace

void BoxCollider2D::Describe(TypeBuilder<BoxCollider2D>& b) {
    b.Inherit<Collider2D>();
    b.Field("size", &BoxCollider2D::size_);
    b.Validate(&Check);
}

void BoxCollider2D::SetSize(Vec2 size) {
    if (!Valid(size)) {
        Log::Error(GetObject().Path() + " BoxCollider2D: size must be above 0 in both axes; kept the old size");
        return;
    }
    size_ = size;
    // Fixtures that are already built keep the old size until they are re-made.
    ShapeChanged();
}

void BoxCollider2D::BuildShapes(ColliderShapeBuilder& builder) const { builder.AddBox({0.0f, 0.0f}, size_); }

}  // namespace engine
