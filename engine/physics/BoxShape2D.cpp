/*
 * Describes a rectangle to the 2D shape base as a single box around the local origin. The
 * validation hook and the setter share one test, so both hold a size to the same limits.
 */
#include "engine/physics/BoxShape2D.h"

#include <cmath>
#include <string>

#include "engine/core/Object.h"
#include "engine/data/Log.h"
#include "engine/physics/ShapeBuilder.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(BoxShape2D, "BoxShape2D");

namespace {
// The isfinite calls are there for infinity, which passes the comparisons; NaN already fails
// those.
bool Valid(Vec2 size) { return size.x > 0.0f && size.y > 0.0f && std::isfinite(size.x) && std::isfinite(size.y); }

void Check(const BoxShape2D& c, ValidationReport& report) {
    if (!Valid(c.Size())) {
        report.Fail("size", "must be above 0 in both axes, found (" + std::to_string(c.Size().x) + ", " +
                                std::to_string(c.Size().y) + ")");
    }
}
}  // namespace

void BoxShape2D::Describe(TypeBuilder<BoxShape2D>& b) {
    b.Inherit<Shape2D>();
    b.Field("size", &BoxShape2D::size_);
    b.Validate(&Check);
}

void BoxShape2D::SetSize(Vec2 size) {
    // Returning here comes before ShapeChanged, so a refused size leaves the shape untouched.
    if (!Valid(size)) {
        Log::Error(GetObject().Path() + " BoxShape2D: size must be above 0 in both axes; kept the old size");
        return;
    }
    size_ = size;
    ShapeChanged();
}

void BoxShape2D::BuildShapes(ShapeBuilder& builder) const { builder.AddBox({0.0f, 0.0f}, size_); }

}  // namespace engine
