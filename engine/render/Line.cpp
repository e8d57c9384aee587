/*
 * Turns a list of points into a ribbon of quads, one per segment, rebuilt whenever Prepare runs.
 * Prepare rejects lines that cannot show, measures the total length, then walks the points and
 * places two corners at each, offset to either side of the path. Draw hands these quads to the
 * device, so it relies on what the last Prepare left behind.
 */
#include "engine/render/Line.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Object.h"
#include "engine/render/gl/RenderDevice.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(Line, "Line");

void Line::Describe(TypeBuilder<Line>& b) {
    b.Inherit<Renderer>()
        .Field("points", &Line::points)
        .Field("widthMultiplier", &Line::widthMultiplier)
        .Field("widthCurve", &Line::widthCurve)
        .Field("color", &Line::color)
        .Field("useWorldSpace", &Line::useWorldSpace)
        .Field("loop", &Line::loop)
        .Field("texture", &Line::texture);
}

void Line::SetPositionCount(int count) { points.resize(static_cast<size_t>(std::max(0, count))); }

void Line::SetPosition(int index, Vec3 p) {
    if (index >= 0 && static_cast<size_t>(index) < points.size()) points[static_cast<size_t>(index)] = p;
}

Vec3 Line::GetPosition(int index) const {
    return index >= 0 && static_cast<size_t>(index) < points.size() ? points[static_cast<size_t>(index)] : Vec3{};
}

Vec3 Line::WorldPoint(size_t i) const {
    return useWorldSpace ? points[i] : GetObject().TransformPoint(points[i]);
}

// The widest key sets the bound: keys of 0.5 and 2 with a multiplier of 3 give 0.5 * 2 * 3 = 3. A
// curve without keys counts as 1.
float Line::MaxHalfWidth() const {
    float w = 0.0f;
    if (widthCurve.keys.empty()) w = 1.0f;
    for (const Vec2& k : widthCurve.keys) w = std::max(w, std::fabs(k.y));
    return 0.5f * w * std::fabs(widthMultiplier);
}

Bounds Line::GetBounds() const {
    if (points.empty()) return {GetObject().Position(), {}};
    Bounds b{WorldPoint(0), {}};
    for (size_t i = 1; i < points.size(); ++i) b.Encapsulate(WorldPoint(i));
    const float h = MaxHalfWidth();
    b.size = b.size + Vec3{2 * h, 2 * h, 0};
    return b;
}

bool Line::Prepare(DrawContext& ctx) {
    quads_.clear();
    const size_t n = points.size();
    if (n < 2 || color.a <= 0.0f || widthMultiplier == 0.0f) return false;
    if (!ctx.Visible(GetBounds())) return false;

    const size_t count = loop ? n + 1 : n;  // the loop repeats the first point
    // Index n wraps to point 0, so a loop of 4 points is walked as 5 and the closing segment needs
    // no case of its own. Depth is dropped here.
    auto at = [&](size_t i) { return WorldPoint(i % n).xy(); };
    // Fractions of the length for the width curve and the texture.
    float total = 0.0f;
    for (size_t i = 1; i < count; ++i) total += Vec2::Distance(at(i - 1), at(i));
    // Points that all coincide leave no length to divide by when t is worked out below.
    if (total <= 0.0f) return false;

    auto direction = [&](size_t from, size_t to) {
        const Vec2 d = at(to) - at(from);
        const float len = d.Length();
        return len > 1e-6f ? d / len : Vec2{};
    };
    // The mitred offset at each point: half the width along the bisector of its segments.
    auto offset = [&](size_t i, float halfWidth) {
        Vec2 in = i > 0 ? direction(i - 1, i) : Vec2{};
        Vec2 out = i + 1 < count ? direction(i, i + 1) : Vec2{};
        // Both ends of a loop are the same joint, so they get the same two directions and the same
        // mitre.
        if (loop && (i == 0 || i + 1 == count)) {
            in = direction(count - 2, count - 1);
            out = direction(0, 1);
        }
        // At an open end, or beside a repeated point, one direction is zero and borrows the other,
        // which gives a square end.
        if (in.Length() == 0.0f) in = out;
        if (out.Length() == 0.0f) out = in;
        const Vec2 normalOut{-out.y, out.x};
        // Sum of the two segments' normals. For a turn from (1,0) to (0,1) it is (-1,1), and
        // dividing by cosHalf = 0.707 below gives an offset of (-1,1) * halfWidth, which keeps
        // both segments at full width.
        Vec2 bisector = Vec2{-(in.y + out.y), in.x + out.x};
        const float len = bisector.Length();
        if (len < 1e-4f) return normalOut * halfWidth;  // a full turn back
        bisector = bisector / len;
        const float cosHalf = std::max(0.25f, Vec2::Dot(bisector, normalOut));  // cap long spikes
        return bisector * (halfWidth / cosHalf);
    };

    if (!texture.Empty() && (!texture_ || textureGeneration_ != ctx.generation || textureFor_ != texture.name)) {
        texture_ = &ctx.device->Textures().Sprite(texture.name);
        textureFor_ = texture.name;
        textureGeneration_ = ctx.generation;
    }
    if (texture.Empty()) texture_ = &ctx.device->Textures().White();
    textureId_ = texture_->id;

    const uint32_t rgba = Vertex::Pack(color);
    quads_.reserve((count - 1) * 4);
    float walked = 0.0f;
    Vec2 prevP = at(0);
    float prevT = 0.0f;
    Vec2 prevOff = offset(0, 0.5f * widthMultiplier * widthCurve.Evaluate(0.0f));
    for (size_t i = 1; i < count; ++i) {
        const Vec2 p = at(i);
        walked += Vec2::Distance(prevP, p);
        const float t = walked / total;
        const Vec2 off = offset(i, 0.5f * widthMultiplier * widthCurve.Evaluate(t));
        // Each segment starts from the offset the previous one ended with, so neighbours share an
        // edge.
        quads_.push_back({prevP.x - prevOff.x, prevP.y - prevOff.y, prevT, 0.0f, rgba});
        quads_.push_back({p.x - off.x, p.y - off.y, t, 0.0f, rgba});
        quads_.push_back({prevP.x + prevOff.x, prevP.y + prevOff.y, prevT, 1.0f, rgba});
        quads_.push_back({p.x + off.x, p.y + off.y, t, 1.0f, rgba});
        prevP = p;
        prevT = t;
        prevOff = off;
    }
    return !quads_.empty();
}

void Line::Draw(DrawContext& ctx) {
    const Material* m = DrawMaterial();
    const Material& mat = m ? *m : ctx.device->DefaultMaterial();
    for (size_t i = 0; i + 3 < quads_.size(); i += 4) ctx.device->AddQuad(*texture_, mat, &quads_[i]);
}

}  // namespace engine
