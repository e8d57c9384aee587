#include "engine/render/gl/QuadTrim.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

/// The part [lo, hi] of the edge parameter (0 at the quad's first corner, 1 at the far one)
/// whose texture coordinate lies in [c0, c1], for an edge running from `from` to `to`.
void EdgeSpan(float c0, float c1, float from, float to, float& lo, float& hi) {
    const float d = to - from;
    float a = (c0 - from) / d;
    float b = (c1 - from) / d;
    if (a > b) std::swap(a, b);
    lo = std::max(0.0f, a);
    hi = std::min(1.0f, b);
}

/// A point along an edge: the ends exactly (uncut sides keep the quad's own coordinates).
float Along(float from, float to, float s) {
    if (s <= 0.0f) return from;
    if (s >= 1.0f) return to;
    return from + (to - from) * s;
}

/// Adds the part [sa, sb] x [ta, tb] of an aligned quad (edge parameters, 0 at its first corner).
void AddPiece(const Vertex* q, float sa, float sb, float ta, float tb, bool opaque, QuadPieces& out) {
    const float xa = Along(q[0].x, q[1].x, sa), xb = Along(q[0].x, q[1].x, sb);
    const float ua = Along(q[0].u, q[1].u, sa), ub = Along(q[0].u, q[1].u, sb);
    const float ya = Along(q[0].y, q[2].y, ta), yb = Along(q[0].y, q[2].y, tb);
    const float va = Along(q[0].v, q[2].v, ta), vb = Along(q[0].v, q[2].v, tb);
    Vertex* p = out.quads[out.count];
    p[0] = {xa, ya, ua, va, q[0].rgba};
    p[1] = {xb, ya, ub, va, q[0].rgba};
    p[2] = {xa, yb, ua, vb, q[0].rgba};
    p[3] = {xb, yb, ub, vb, q[0].rgba};
    out.opaque[out.count] = opaque;
    ++out.count;
}

/// Adds the part [s0, s1] x [t0, t1] of an aligned quad as the strips around [ss0, ss1] x
/// [st0, st1] (inside it) and, when asked, that box itself as an opaque piece.
void AddAround(const Vertex* q, float s0, float s1, float t0, float t1, float ss0, float ss1, float st0, float st1,
               bool inner, QuadPieces& out) {
    if (st0 > t0) AddPiece(q, s0, s1, t0, st0, false, out);
    if (ss0 > s0) AddPiece(q, s0, ss0, st0, st1, false, out);
    if (inner) AddPiece(q, ss0, ss1, st0, st1, true, out);
    if (ss1 < s1) AddPiece(q, ss1, s1, st0, st1, false, out);
    if (st1 < t1) AddPiece(q, s0, s1, st1, t1, false, out);
}

}  // namespace

bool AlignedOneColour(const Vertex* q) {
    if (!q) return false;
    const bool aligned = q[0].y == q[1].y && q[2].y == q[3].y && q[0].x == q[2].x && q[1].x == q[3].x &&
                         q[0].v == q[1].v && q[2].v == q[3].v && q[0].u == q[2].u && q[1].u == q[3].u;
    const bool oneColour = q[0].rgba == q[1].rgba && q[0].rgba == q[2].rgba && q[0].rgba == q[3].rgba;
    return aligned && oneColour && q[0].x != q[1].x && q[0].y != q[2].y && q[0].u != q[1].u && q[0].v != q[2].v;
}

bool TexelPerPixel(const Vertex* q, const float* m, int viewWidth, int viewHeight, int textureWidth, int textureHeight) {
    if (!AlignedOneColour(q) || m[1] != 0.0f || m[4] != 0.0f) return false;
    // Within a thousandth of a texel over the whole quad, a bilinear sample's weights are all on
    // one texel at 8 bits of precision.
    constexpr double kSlack = 1.0 / 1024.0;
    auto axis = [](double clip0, double clip1, double view, double t0, double t1) {
        const double p0 = (clip0 + 1.0) * 0.5 * view;
        const double p1 = (clip1 + 1.0) * 0.5 * view;
        if (std::fabs(std::fabs(p1 - p0) - std::fabs(t1 - t0)) > kSlack) return false;
        // Pixel centre p + 0.5 reads texel coordinate t0 + s (p + 0.5 - p0): a texel's centre for
        // every p when t0 - s p0 is whole.
        const double s = (p1 > p0) == (t1 > t0) ? 1.0 : -1.0;
        const double off = t0 - s * p0;
        return std::fabs(off - std::round(off)) <= kSlack;
    };
    if (textureWidth <= 0 || textureHeight <= 0) return false;
    const double w = textureWidth;
    const double h = textureHeight;
    const double sx = m[0];
    const double sy = m[5];
    return axis(sx * q[0].x + m[12], sx * q[1].x + m[12], viewWidth, q[0].u * w, q[1].u * w) &&
           axis(sy * q[0].y + m[13], sy * q[2].y + m[13], viewHeight, q[0].v * h, q[2].v * h);
}

bool TrimQuad(const QuadTrimInput& in, QuadPieces& out) {
    out.count = 0;
    const Vertex* q = in.quad;
    if (!AlignedOneColour(q)) return false;
    const float x0 = q[0].x, x1 = q[1].x, y0 = q[0].y, y1 = q[2].y;
    const float u0 = q[0].u, u1 = q[1].u, v0 = q[0].v, v1 = q[2].v;

    float s0 = 0, s1 = 0, t0 = 0, t1 = 0;
    if (in.visible.Empty()) return true;
    EdgeSpan(in.visible.u0, in.visible.u1, u0, u1, s0, s1);
    EdgeSpan(in.visible.v0, in.visible.v1, v0, v1, t0, t1);
    if (!(s1 > s0) || !(t1 > t0)) return true;  // nothing shows

    if (in.splitSolid && !in.solid.Empty()) {
        float ss0 = 0, ss1 = 0, st0 = 0, st1 = 0;
        EdgeSpan(in.solid.u0, in.solid.u1, u0, u1, ss0, ss1);
        EdgeSpan(in.solid.v0, in.solid.v1, v0, v1, st0, st1);
        ss0 = std::max(ss0, s0);
        ss1 = std::min(ss1, s1);
        st0 = std::max(st0, t0);
        st1 = std::min(st1, t1);
        const float wide = (ss1 - ss0) * std::fabs(x1 - x0) * in.pixelsPerUnitX;
        const float high = (st1 - st0) * std::fabs(y1 - y0) * in.pixelsPerUnitY;
        if (wide >= kMinSolidPixels && high >= kMinSolidPixels) {
            AddAround(q, s0, s1, t0, t1, ss0, ss1, st0, st1, true, out);
            return true;
        }
    }
    AddPiece(q, s0, s1, t0, t1, false, out);
    return true;
}

bool CutAround(const Vertex* q, float left, float bottom, float right, float top, QuadPieces& out) {
    out.count = 0;
    if (!AlignedOneColour(q)) return false;
    float s0 = 0, s1 = 0, t0 = 0, t1 = 0;
    EdgeSpan(left, right, q[0].x, q[1].x, s0, s1);
    EdgeSpan(bottom, top, q[0].y, q[2].y, t0, t1);
    if (!(s1 > s0) || !(t1 > t0)) {
        AddPiece(q, 0.0f, 1.0f, 0.0f, 1.0f, false, out);  // the box misses it
        return true;
    }
    AddAround(q, 0.0f, 1.0f, 0.0f, 1.0f, s0, s1, t0, t1, false, out);
    return true;
}

}  // namespace engine
