#pragma once
#include <cstdint>

namespace engine {

/// A rectangle of texels, columns [x0, x1) and rows [y0, y1) counted from the bottom row.
struct TexelRect {
    int x0 = 0;
    int y0 = 0;
    int x1 = 0;
    int y1 = 0;

    bool Empty() const { return x1 <= x0 || y1 <= y0; }
    int Width() const { return x1 - x0; }
    int Height() const { return y1 - y0; }
    bool operator==(const TexelRect&) const = default;
};

/// A rectangle in texture coordinates (0..1 up from the bottom-left). A side at the picture's
/// edge stands open (infinite): a clamped sampler repeats the edge texels beyond it.
struct UvRect {
    float u0 = 0.0f;
    float v0 = 0.0f;
    float u1 = 0.0f;
    float v1 = 0.0f;

    bool Empty() const { return !(u1 > u0) || !(v1 > v0); }
};

/// Where a picture's alpha lets a quad drawn with it skip pixels or draw them without
/// blending: the texels that show at all, and a large rectangle of fully opaque ones.
struct AlphaCoverage {
    /// False for pictures never measured (render targets, built-in textures): nothing is known.
    bool measured = false;
    /// Every texel with alpha > 0 lies inside (empty when the picture is fully transparent).
    TexelRect visible;
    /// Every texel inside has alpha 255: the largest such rectangle (empty when there is none).
    TexelRect solid;

    /// Measures a w x h picture of 4-byte texels with alpha in the fourth byte (RGBA or BGRA).
    static AlphaCoverage Measure(const uint8_t* texels, int width, int height);
    /// The same from a plane of alpha bytes alone (one a texel, rows as in the picture).
    static AlphaCoverage MeasureAlpha(const uint8_t* alpha, int width, int height);

    /// The texture coordinates outside which every bilinear sample of mip level `level` (of a
    /// `width` x `height` level 0) reads only transparent texels.
    UvRect VisibleAt(int level, int width, int height) const;
    /// The texture coordinates inside which every bilinear sample of mip level `level` reads
    /// only texels of alpha 255 (empty when there are none).
    UvRect SolidAt(int level, int width, int height) const;
};

}  // namespace engine
