/*
 * Fits a tree of interface elements to the screen and keeps the list of enabled canvases.
 * ScaleFactor turns the screen and reference sizes into one scale, from which Size derives the
 * canvas's extent and Layout the object's transform. World canvases bypass this, with scale 1 and
 * their own worldSize. Layout acts only on a root overlay canvas, so nested ones follow their
 * parents' transforms.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Object.h"
#include "engine/input/Input.h"
#include "engine/ui/UIKind.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(Canvas, "Canvas");

namespace {
std::vector<Canvas*>& Registered() {
    static std::vector<Canvas*> all;
    return all;
}

void CheckCanvas(const Canvas& c, ValidationReport& r) {
    // Negated so that NaN is refused too.
    if (!(c.referenceResolution.x > 0.0f) || !(c.referenceResolution.y > 0.0f)) {
        r.Fail("referenceResolution", "both sides must be above 0");
    }
    if (!(c.matchWidthOrHeight >= 0.0f && c.matchWidthOrHeight <= 1.0f)) r.Fail("matchWidthOrHeight", "must be within 0 to 1");
    if (!(c.worldSize.x >= 0.0f) || !(c.worldSize.y >= 0.0f)) r.Fail("worldSize", "must not be negative");
}
}  // namespace

void Canvas::Describe(TypeBuilder<Canvas>& b) {
    b.Field("renderMode", &Canvas::renderMode)
        .Field("sortOrder", &Canvas::sortOrder)
        .Field("overrideSorting", &Canvas::overrideSorting)
        .Field("referenceResolution", &Canvas::referenceResolution)
        .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
        .Field("worldSize", &Canvas::worldSize)
        .Validate(&CheckCanvas);
}

const std::vector<Canvas*>& Canvas::All() { return Registered(); }

void Canvas::OnEnable() {
    auto& all = Registered();
    if (all.capacity() < 16) all.reserve(16);
    all.push_back(this);
    Layout();  // elements read their screen positions from the moment they are enabled
}

void Canvas::OnDisable() {
    auto& all = Registered();
    // Remove keeps the remaining canvases in the order they were enabled.
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

float Canvas::ScaleFactor() const {
    if (renderMode == CanvasRenderMode::WorldSpace) return 1.0f;
    // At least 1, so a screen size of 0 cannot send log2 to minus infinity.
    const float w = static_cast<float>(std::max(1, Input::ScreenWidth()));
    const float h = static_cast<float>(std::max(1, Input::ScreenHeight()));
    const float rw = referenceResolution.x > 0.0f ? referenceResolution.x : 540.0f;
    const float rh = referenceResolution.y > 0.0f ? referenceResolution.y : 960.0f;
    const float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    const float lw = std::log2(w / rw);
    const float lh = std::log2(h / rh);
    // Blending the logarithms gives a geometric mean of the two ratios: a 1080 x 960 screen with a
    // 540 x 960 reference has lw 1 and lh 0, so a match of 0.5 gives 2^0.5, about 1.41.
    return std::exp2(lw + (lh - lw) * m);
}

Vec2 Canvas::Size() const {
    if (renderMode == CanvasRenderMode::WorldSpace) return worldSize;
    const float s = ScaleFactor();
    return {static_cast<float>(std::max(1, Input::ScreenWidth())) / s,
            static_cast<float>(std::max(1, Input::ScreenHeight())) / s};
}

bool Canvas::IsRoot() const {
    // Starts at the parent, since the canvas itself must not count.
    for (const Object* o = GetObject().Parent(); o; o = o->Parent()) {
        if (UIKind::Find(*o, UIKind::Canvas, true)) return false;
    }
    return true;
}

Canvas* Canvas::Of(const Object& o) {
    // Starts at the object itself, unlike IsRoot, so a canvas's own object yields that canvas.
    for (const Object* p = &o; p; p = p->Parent()) {
        if (Component* c = UIKind::Find(*p, UIKind::Canvas, true)) return static_cast<Canvas*>(c);
    }
    return nullptr;
}

void Canvas::Layout() {
    if (renderMode != CanvasRenderMode::ScreenSpaceOverlay || !IsRoot()) return;
    Object& o = GetObject();
    const float s = ScaleFactor();
    // Written only when they differ: the interface watches its objects, and a canvas in place is no change.
    if (!(o.Rotation() == Quat{})) o.SetRotation(Quat{});
    const Vec3 centre{static_cast<float>(Input::ScreenWidth()) * 0.5f, static_cast<float>(Input::ScreenHeight()) * 0.5f, 0.0f};
    if (!(o.Position() == centre)) o.SetPosition(centre);
    Vec3 scale{s, s, s};
    if (const Object* p = o.Parent()) {
        const Vec3 ps = p->LossyScale();
        auto div = [](float a, float b) { return b != 0.0f ? a / b : a; };
        // Divides out the parent's world scale so the canvas ends up at s: with s 2 under a parent
        // scaled 4, the local scale is 0.5. An axis where the parent is 0 takes s undivided.
        scale = {div(s, ps.x), div(s, ps.y), div(s, ps.z)};
    }
    if (!(o.LocalScale() == scale)) o.SetLocalScale(scale);
}

}  // namespace engine
