/*
 * Computes element rectangles and writes the matching local positions. Sizes flow down from the
 * root canvas through anchors and sizeDelta, and SizeOf and LocalRectOf find them by climbing the
 * parents. LayoutIn turns a parent rectangle into a position and remembers what it wrote, which is
 * how a later layout tells a move by other code from its own.
 */
#include "engine/ui/Placement.h"

#include <algorithm>

#include "engine/core/Object.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIKind.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(Placement, "Placement");

namespace {
Vec2 Mul(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }

/// The enabled root canvas on this very object, or nullptr.
const Canvas* RootCanvasOn(const Object& o) {
    const auto* canvas = static_cast<const Canvas*>(UIKind::Find(o, UIKind::Canvas, true));
    return canvas && canvas->IsRoot() ? canvas : nullptr;
}

void Relayout(Object& o) {
    if (Component* r = UIKind::Find(o, UIKind::Rect, false)) static_cast<Placement*>(r)->Layout();
    // Objects without a Placement are walked through too, since elements below them still take
    // their size from further up.
    for (const auto& child : o.Children()) Relayout(*child);
}
}  // namespace

void Placement::Describe(TypeBuilder<Placement>& b) {
    b.Field("anchorMin", &Placement::anchorMin)
        .Field("anchorMax", &Placement::anchorMax)
        .Field("pivot", &Placement::pivot)
        .Field("anchoredPosition", &Placement::anchoredPosition)
        .Field("sizeDelta", &Placement::sizeDelta);
}

void Placement::OnEnable() { Layout(); }

Vec2 Placement::OwnSize() const {
    const Object* parent = GetObject().Parent();
    const Vec2 ps = parent ? SizeOf(*parent) : Vec2{};
    // In a 400 by 300 parent, anchors (0, 0) to (1, 0) with sizeDelta (-20, 50) give 380 by 50.
    return Mul(ps, anchorMax - anchorMin) + sizeDelta;
}

Vec2 Placement::Size() const { return SizeOf(GetObject()); }

Rect Placement::LocalRect() const { return LocalRectOf(GetObject()); }

Vec2 Placement::SizeOf(const Object& o) {
    if (const Canvas* c = RootCanvasOn(o)) return c->Size();
    if (const auto* r = static_cast<const Placement*>(UIKind::Find(o, UIKind::Rect, false))) return r->OwnSize();
    return o.Parent() ? SizeOf(*o.Parent()) : Vec2{};
}

Rect Placement::LocalRectOf(const Object& o) {
    Vec2 size{};
    Vec2 pivot{0.5f, 0.5f};
    if (const Canvas* c = RootCanvasOn(o)) {
        size = c->Size();
    } else if (const auto* r = static_cast<const Placement*>(UIKind::Find(o, UIKind::Rect, false))) {
        size = r->OwnSize();
        pivot = r->pivot;
    } else {
        return o.Parent() ? LocalRectOf(*o.Parent()) : Rect{};
    }
    const Vec2 min = -Mul(pivot, size);
    return {min, min + size};
}

void Placement::CornersOf(const Object& o, Vec2 (&out)[4]) {
    const Rect r = LocalRectOf(o);
    // The order matters: Graphic::QuadContains takes its sides from corners 0, 1 and 3.
    const Vec3 local[4] = {{r.min.x, r.min.y, 0.0f}, {r.min.x, r.max.y, 0.0f}, {r.max.x, r.max.y, 0.0f}, {r.max.x, r.min.y, 0.0f}};
    for (int i = 0; i < 4; ++i) {
        const Vec3 w = o.TransformPoint(local[i]);
        out[i] = {w.x, w.y};
    }
}

Rect Placement::BoundsOf(const Object& o) {
    Vec2 c[4];
    CornersOf(o, c);
    // Starts from a real corner, as a zero rectangle would pull the origin into the bounds.
    Rect r{c[0], c[0]};
    for (const Vec2& p : c) {
        r.min = {std::min(r.min.x, p.x), std::min(r.min.y, p.y)};
        r.max = {std::max(r.max.x, p.x), std::max(r.max.y, p.y)};
    }
    return r;
}

void Placement::Layout() {
    Object& o = GetObject();
    if (RootCanvasOn(o)) return;  // a root canvas places itself
    const Object* parent = o.Parent();
    if (!parent || !Canvas::Of(*parent)) return;  // not inside an interface tree
    LayoutIn(LocalRectOf(*parent));
}

Rect Placement::LocalRectIn(Vec2 parentSize) const {
    // The same size rule as in OwnSize; the two have to change together.
    const Vec2 size = Mul(parentSize, anchorMax - anchorMin) + sizeDelta;
    const Vec2 min = -Mul(pivot, size);
    return {min, min + size};
}

void Placement::LayoutIn(const Rect& pr) {
    Object& o = GetObject();
    const Object* parent = o.Parent();
    // With a parent rectangle from (-100, -50) to (100, 50) and both anchors at (0, 0), the
    // reference is (-100, -50), and an anchoredPosition of (30, 20) places the object at (-70,
    // -30).
    const Vec2 reference = pr.min + Mul(pr.Size(), anchorMin + Mul(anchorMax - anchorMin, pivot));
    const Vec3 lp = o.LocalPosition();
    const Vec2 current{lp.x, lp.y};
    // Someone moved the object (code, a tween, an animation, a new parent): keep where it is.
    if (hasPlaced_ && (current != placed_ || parent != placedParent_)) anchoredPosition = current - reference;
    const Vec2 p = reference + anchoredPosition;
    if (!(p == current)) o.SetLocalPosition({p.x, p.y, lp.z});  // an unmoved element is no change
    // Compared on the next call: if a tween has moved that object to (-60, -30), anchoredPosition
    // becomes (40, 20). The first layout has nothing to compare, so the loaded anchoredPosition
    // wins.
    placed_ = p;
    placedParent_ = parent;
    hasPlaced_ = true;
}

void Placement::SetAnchoredPosition(Vec2 p) {
    Layout();  // take in any move made since the last layout first
    // Had the move not been taken in above, the layout below would replace p with it.
    anchoredPosition = p;
    Layout();
}

void Placement::SetSizeDelta(Vec2 s) {
    Layout();
    sizeDelta = s;
    // The element's own position does not depend on sizeDelta, but its descendants' anchor points
    // do.
    Relayout(GetObject());
}

}  // namespace engine
