#pragma once
#include "engine/core/Component.h"
#include "engine/core/Registry.h"
#include "engine/math/Vec2.h"
#include "engine/ui/Rect.h"

namespace engine {

/// The rectangle of an interface element, laid out inside its parent's rectangle
/// (or its canvas), in the parent's units: reference pixels under a screen canvas.
///
///  - anchorMin/anchorMax: the corners of the anchor region as fractions of the parent's
///    rectangle ((0,0) bottom-left, (1,1) top-right); equal anchors pin a point.
///  - sizeDelta: the size added to the anchor region; with equal anchors it is the size.
///  - pivot: the point of the rectangle (fractions of it) that the object's position is;
///    scaling and rotation of the object turn about it.
///  - anchoredPosition: the pivot's offset from the anchor reference point (the anchor
///    region's point at the pivot's fractions).
///
/// The interface system writes the object's local position from these at every frame's
/// end (and when the element is enabled). A move of the object by code, a tween or an
/// animation is kept: it becomes the new anchoredPosition. Scale and rotation are the
/// object's own. An object under a canvas without a Placement counts as a rectangle equal
/// to its parent's, around its own origin.
class Placement : public Component {
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{};
    Vec2 sizeDelta{100.0f, 100.0f};

    /// The size in its own units: the parent's size times the anchor span, plus sizeDelta.
    Vec2 Size() const;
    /// The rectangle around the object's origin, in its own units: from -pivot*size to (1-pivot)*size.
    Rect LocalRect() const;
    /// Places the object at its anchored position (done by the interface system each frame).
    void Layout();
    /// Layout() when the parent's rectangle (in the parent's own units) is already known.
    void LayoutIn(const Rect& parentRect);
    /// LocalRect() when the parent's size is already known.
    Rect LocalRectIn(Vec2 parentSize) const;
    /// Sets the anchored position and places the object now.
    void SetAnchoredPosition(Vec2 p);
    /// Sets the size delta and places the object and its descendants now.
    void SetSizeDelta(Vec2 s);

    /// The size of any object in an interface tree: a root canvas's size, a Placement's size, or
    /// for other objects their parent's; (0, 0) outside any canvas.
    static Vec2 SizeOf(const Object& o);
    /// The rectangle of any object around its own origin, by the same rules.
    static Rect LocalRectOf(const Object& o);
    /// The four corners of an object's rectangle in its canvas's space (screen pixels for a
    /// screen canvas, world units for a world canvas): bottom-left, top-left, top-right, bottom-right.
    static void CornersOf(const Object& o, Vec2 (&out)[4]);
    /// The axis-aligned bounds of those corners.
    static Rect BoundsOf(const Object& o);
    /// The corners of this element, as CornersOf.
    void Corners(Vec2 (&out)[4]) const { CornersOf(GetObject(), out); }
    /// The screen bounds of this element (world units for a world canvas).
    Rect ScreenRect() const { return BoundsOf(GetObject()); }

    static void Describe(TypeBuilder<Placement>& b);

protected:
    void OnEnable() override;

private:
    /// The size from the parent's size, anchors and sizeDelta (ignoring a canvas on the object).
    Vec2 OwnSize() const;
    Vec2 placed_{};            // the local position this rect last wrote
    const Object* placedParent_ = nullptr;
    bool hasPlaced_ = false;
};

}  // namespace engine
