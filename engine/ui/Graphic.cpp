/*
 * Finds the canvas of a drawn element and tests points against its transformed corners, so rotated
 * and scaled elements are hit where they appear.
 */
#include "engine/ui/Graphic.h"

#include <cmath>

#include "engine/core/Object.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Placement.h"

namespace engine {

void Graphic::Describe(TypeBuilder<Graphic>& b) {
    b.Field("color", &Graphic::color).Field("raycastTarget", &Graphic::raycastTarget);
}

Canvas* Graphic::GetCanvas() const { return Canvas::Of(GetObject()); }

bool Graphic::ContainsPoint(Vec2 p) const {
    Vec2 c[4];
    Placement::CornersOf(GetObject(), c);
    return QuadContains(c, p);
}

bool Graphic::QuadContains(const Vec2 (&c)[4], Vec2 p) {
    // The rectangle is a parallelogram c0 + a*u + b*v with a, b in [0, 1].
    const Vec2 u = c[3] - c[0];
    const Vec2 v = c[1] - c[0];
    const Vec2 d = p - c[0];
    const float det = u.x * v.y - u.y * v.x;
    // Both fractions below divide by det; the negated test also turns away NaN.
    if (!(std::fabs(det) > 1e-12f)) return false;
    const float a = (d.x * v.y - d.y * v.x) / det;
    const float b = (u.x * d.y - u.y * d.x) / det;
    // The slack is a fraction of the side, so it grows with the element: 0.002 units on a side of
    // 200.
    constexpr float kEdge = 1e-5f;
    return a >= -kEdge && a <= 1.0f + kEdge && b >= -kEdge && b <= 1.0f + kEdge;
}

}  // namespace engine
