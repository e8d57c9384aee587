#pragma once
#include "engine/animation/IColorTarget.h"
#include "engine/core/Component.h"
#include "engine/core/Registry.h"
#include "engine/math/Color.h"
#include "engine/math/Vec2.h"

namespace engine {

class Canvas;

/// Something an interface canvas draws (Image, Text). Its rectangle is its object's
/// Placement (see Placement::CornersOf). The renderer draws it with DrawColor(): the colour
/// that scene data, code and animations set, times the tint a button puts on it.
/// An active and enabled graphic with raycastTarget stops touches: the topmost one
/// under a finger is the element the finger is on. Canvas groups above it fade it
/// further (the draw list carries their alpha) and can let touches through.
class Graphic : public Component, public IColorTarget {
public:
    Color color = Color::White();
    bool raycastTarget = true;
    /// Multiplies color when drawn; set by a button's pressed, highlighted and disabled states.
    Color tint = Color::White();

    /// color times tint, what the renderer draws.
    Color DrawColor() const { return {color.r * tint.r, color.g * tint.g, color.b * tint.b, color.a * tint.a}; }
    void SetColor(Color c) { color = c; }
    void SetAlpha(float a) { color.a = a; }
    Color AnimatedColor() const override { return color; }
    void SetAnimatedColor(Color c) override { color = c; }
    /// The nearest enabled canvas above it, or nullptr (then it is not drawn).
    Canvas* GetCanvas() const;
    /// True when p (in its canvas's space: screen pixels, or world units for a world canvas)
    /// lies inside its rectangle, edges included; a rectangle squashed to nothing holds no point.
    bool ContainsPoint(Vec2 p) const;
    /// True when p lies inside the parallelogram of these corners (bottom-left, top-left,
    /// top-right, bottom-right), edges included; a squashed one holds no point.
    static bool QuadContains(const Vec2 (&corners)[4], Vec2 p);

    static void Describe(TypeBuilder<Graphic>& b);
};

}  // namespace engine
