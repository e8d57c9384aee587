/*
 * Builds a byte table of lattice hashes for two moving value noises, and can read it back with the
 * same blend. Fill sizes one window of lattice points per noise with Reach, stacks the two in one
 * table and returns the shifts that turn a noise point into a table position, which is what Sample
 * takes. Noise computes the value directly from Hash, without the rounding to bytes. Nothing is
 * kept between calls, so the caller must hold a table and its shifts together.
 */
#include "effects/UnderWaterLattice.h"

#include <algorithm>
#include <cmath>

namespace Kestro::Shaders {

namespace {
constexpr float kAspect = 1.78f;  // the noise's rows are squeezed to keep round blobs

float Fract(float x) { return x - std::floor(x); }
// Smoothstep for a fraction in 0..1. Its slope is zero at both ends, so the noise shows no crease
// where cells meet.
float Smooth(float f) { return f * f * (3.0f - 2.0f * f); }

/// The lattice points one noise reaches over the view: the first one's coordinates and the
/// window's size (with a point of margin on each side for rounding at the view's edges).
struct Window {
    float x0 = 0.0f;
    float y0 = 0.0f;
    int width = 0;
    int height = 0;
};

// Taking the smaller and larger end also covers a negative scale. With scale 6 and offset 0, x
// runs 0..6, so x0 is -1 and width is 6 + 1 + 3 = 10: points -1..8, where the blend at 6 needs 6
// and 7.
Window Reach(float scale, float ox, float oy) {
    const float sx = scale;
    const float sy = scale * kAspect;
    const double xLow = ox + std::min(0.0f, sx);
    const double xHigh = ox + std::max(0.0f, sx);
    const double yLow = oy + std::min(0.0f, sy);
    const double yHigh = oy + std::max(0.0f, sy);
    Window w;
    w.x0 = static_cast<float>(std::floor(xLow) - 1.0);
    w.y0 = static_cast<float>(std::floor(yLow) - 1.0);
    w.width = static_cast<int>(std::floor(xHigh) - w.x0) + 3;
    w.height = static_cast<int>(std::floor(yHigh) - w.y0) + 3;
    return w;
}

uint8_t Byte(float value) { return static_cast<uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f)); }
}  // namespace

float UnderWaterLattice::Hash(float x, float y) {
    const float dot = x * 127.1f + y * 311.7f;
    return Fract(std::sin(dot) * 43758.5453f);
}

float UnderWaterLattice::Noise(float px, float py) {
    const float ix = std::floor(px);
    const float iy = std::floor(py);
    const float sx = Smooth(px - ix);
    const float sy = Smooth(py - iy);
    const float a = Hash(ix, iy);
    const float b = Hash(ix + 1.0f, iy);
    const float c = Hash(ix, iy + 1.0f);
    const float d = Hash(ix + 1.0f, iy + 1.0f);
    const float bottom = a + (b - a) * sx;
    const float top = c + (d - c) * sx;
    return (bottom + (top - bottom) * sy) * 2.0f - 1.0f;
}

std::array<float, 4> UnderWaterLattice::Offsets(float t) { return {t, 0.37f * t, 17.3f - 0.61f * t, 4.1f + t}; }

bool UnderWaterLattice::Fill(float frequency, float t, engine::CpuTexture& table, std::array<float, 4>& shift,
                             std::array<float, 2>& texel) {
    const float scale = 6.0f * frequency;
    const std::array<float, 4> o = Offsets(t);
    const Window a = Reach(scale, o[0], o[1]);
    const Window b = Reach(scale, o[2], o[3]);
    if (!std::isfinite(scale) || !std::isfinite(t) || a.width > kMaxCells || b.width > kMaxCells ||
        a.height > kMaxCells || b.height > kMaxCells) {
        return false;
    }
    const int width = std::max(a.width, b.width);
    const int height = a.height + b.height;
    uint8_t* texels = table.Edit(width, height);
    auto fill = [&](const Window& w, int firstRow) {
        for (int r = 0; r < w.height; ++r) {
            uint8_t* row = texels + static_cast<size_t>(firstRow + r) * static_cast<size_t>(width);
            // Runs over the table's full width even for the narrower window, so no texel is left
            // unset.
            for (int c = 0; c < width; ++c) row[c] = Byte(Hash(w.x0 + static_cast<float>(c), w.y0 + static_cast<float>(r)));
        }
    };
    fill(a, 0);
    // At t = 0 and frequency 1 the first window is 14 rows high and the second starts at lattice
    // row 3, so its vertical shift below is 4.1 - 3 + 14 = 15.1.
    fill(b, a.height);
    // q = p - the window's first point (+ the rows below it): floor(q) is the texel.
    shift = {o[0] - a.x0, o[1] - a.y0, o[2] - b.x0, o[3] - b.y0 + static_cast<float>(a.height)};
    texel = {1.0f / static_cast<float>(width), 1.0f / static_cast<float>(height)};
    return true;
}

float UnderWaterLattice::Sample(const engine::CpuTexture& table, float qx, float qy) {
    const int w = table.Width();
    const int h = table.Height();
    auto at = [&](int x, int y) {
        // The clamp knows only the table's edges, not the border between the two windows; the
        // margin from Reach keeps view points from blending across it.
        x = std::clamp(x, 0, w - 1);
        y = std::clamp(y, 0, h - 1);
        return table.Texels()[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)] / 255.0f;
    };
    const float ix = std::floor(qx);
    const float iy = std::floor(qy);
    const float sx = Smooth(qx - ix);
    const float sy = Smooth(qy - iy);
    const int x = static_cast<int>(ix);
    const int y = static_cast<int>(iy);
    const float bottom = at(x, y) + (at(x + 1, y) - at(x, y)) * sx;
    const float top = at(x, y + 1) + (at(x + 1, y + 1) - at(x, y + 1)) * sx;
    return (bottom + (top - bottom) * sy) * 2.0f - 1.0f;
}

}  // namespace Kestro::Shaders
