/*
 * Evaluates two value noises on a coarse grid over the view and stores them as a field of two
 * bytes a point. Fill chooses the grid, has Spread find the lattice cell and blend weight of each
 * column and row, hashes the lattice points in reach, and blends four of them for each grid point.
 * Where gives the factors for fetching the field, Sample reads it with a straight blend, and Push
 * computes the same pair directly. Fill's working arrays outlive the call and are overwritten by
 * the next, so two fills on one object must not overlap.
 */
#include "effects/UnderWaterNoise.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace Kestro::Shaders {

namespace {
constexpr float kAspect = 1.78f;  // the noise's rows are squeezed to keep round blobs

float Fract(float x) { return x - std::floor(x); }
float Smooth(float f) { return f * f * (3.0f - 2.0f * f); }
// Maps -1..1 to a byte: -1 gives 0, 0 gives 128 and 1 gives 255, so a push of zero reads back as
// about 0.004.
uint8_t Byte(float push) { return static_cast<uint8_t>(std::lround(std::clamp(push * 0.5f + 0.5f, 0.0f, 1.0f) * 255.0f)); }

std::array<float, 4> Offsets(float t) { return {t, 0.37f * t, 17.3f - 0.61f * t, 4.1f + t}; }

using Axis = UnderWaterNoise::Axis;

// Spaces count points evenly over one axis, both edges included; count must be at least 2 because
// of the division. With scale 6, offset 0 and count 5, p is 0, 1.5, 3, 4.5, 6, the cells are 0, 1,
// 3, 4, 6, and points is 8.
bool Spread(float scale, float offset, int count, Axis& axis) {
    axis.cell.resize(static_cast<size_t>(count));
    axis.weight.resize(static_cast<size_t>(count));
    float low = 0.0f;
    float high = 0.0f;
    for (int k = 0; k < count; ++k) {
        const float p = static_cast<float>(k) / static_cast<float>(count - 1) * scale + offset;
        const float i = std::floor(p);
        axis.weight[static_cast<size_t>(k)] = Smooth(p - i);
        if (k == 0 || i < low) low = i;
        if (k == 0 || i > high) high = i;
        axis.cell[static_cast<size_t>(k)] = static_cast<int>(i);  // made relative below
    }
    // Written as a negated less-than so that a NaN span is refused too.
    if (!(high - low < UnderWaterNoise::kMaxCells)) return false;
    axis.first = low;
    // One of the two extra points counts both ends; the other is the upper neighbour that the
    // blend reads at cell + 1.
    axis.points = static_cast<int>(high - low) + 2;
    for (int& c : axis.cell) c -= static_cast<int>(low);
    return true;
}
}  // namespace

float UnderWaterNoise::Hash(float x, float y) {
    const float dot = x * 127.1f + y * 311.7f;
    return Fract(std::sin(dot) * 43758.5453f);
}

float UnderWaterNoise::Noise(float px, float py) {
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

// Both noises are taken at the same view point; only their offsets differ, which makes the two
// parts of the push move apart.
std::array<float, 2> UnderWaterNoise::Push(float u, float v, float frequency, float t) {
    const float scale = 6.0f * frequency;
    const std::array<float, 4> o = Offsets(t);
    const float px = u * scale;
    const float py = v * kAspect * scale;
    return {Noise(px + o[0], py + o[1]), Noise(px + o[2], py + o[3])};
}

bool UnderWaterNoise::Fill(float frequency, float t, int width, int height, engine::CpuTexture& field) {
    const float scale = 6.0f * frequency;
    if (!std::isfinite(scale) || !std::isfinite(t)) return false;
    // The straight blend between points errs by the square of their spacing in blobs: finer
    // noise gets closer points, so that the error stays as small.
    const float fine = std::fabs(frequency) / kFinestAtCell;
    // Twice kFinestAtCell gives half of kCell, rounded to a whole pixel and never less than one.
    const int cell = fine <= 1.0f ? kCell : std::max(1, static_cast<int>(std::lround(kCell / fine)));
    // Rounds up to whole cells and adds the closing point: a width of 100 with a cell of 8 gives
    // 13 + 1 = 14 columns. The minimum of 2 is what Spread needs.
    const int columns = std::max(2, (std::max(1, width) + cell - 1) / cell + 1);
    const int rows = std::max(2, (std::max(1, height) + cell - 1) / cell + 1);
    const std::array<float, 4> o = Offsets(t);
    // Per noise: the columns' and rows' cells and weights, then the hashes of the window.
    Axis* xs = xs_;
    Axis* ys = ys_;
    std::vector<float>* hashes = hashes_;
    // All four axes are checked before the field is edited, so a refusal leaves the field as it
    // was.
    for (int n = 0; n < 2; ++n) {
        if (!Spread(scale, o[static_cast<size_t>(2 * n)], columns, xs[n]) ||
            !Spread(scale * kAspect, o[static_cast<size_t>(2 * n + 1)], rows, ys[n])) {
            return false;
        }
    }
    for (int n = 0; n < 2; ++n) {
        const int w = xs[n].points;
        const int h = ys[n].points;
        // Each lattice point is hashed once here, since neighbouring grid points often share
        // corners.
        hashes[n].resize(static_cast<size_t>(w) * static_cast<size_t>(h));
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                hashes[n][static_cast<size_t>(y * w + x)] =
                    Hash(xs[n].first + static_cast<float>(x), ys[n].first + static_cast<float>(y));
            }
        }
    }
    uint8_t* texels = field.Edit(columns, rows, 2);
    for (int r = 0; r < rows; ++r) {
        uint8_t* row = texels + static_cast<size_t>(r) * static_cast<size_t>(columns) * 2;
        for (int n = 0; n < 2; ++n) {
            const int w = xs[n].points;
            const int cy = ys[n].cell[static_cast<size_t>(r)];
            const float sy = ys[n].weight[static_cast<size_t>(r)];
            const float* below = hashes[n].data() + static_cast<size_t>(cy * w);
            // This row exists even for the highest cell, thanks to the extra point Spread counts.
            const float* above = below + w;
            for (int c = 0; c < columns; ++c) {
                const int cx = xs[n].cell[static_cast<size_t>(c)];
                const float sx = xs[n].weight[static_cast<size_t>(c)];
                const float bottom = below[cx] + (below[cx + 1] - below[cx]) * sx;
                const float top = above[cx] + (above[cx + 1] - above[cx]) * sx;
                row[c * 2 + n] = Byte((bottom + (top - bottom) * sy) * 2.0f - 1.0f);
            }
        }
    }
    return true;
}

// Puts view edges on the centres of the first and last texels, where the outer grid points are
// stored. For a width of 5 the scale is 0.8 and the offset 0.1, so u = 0 fetches at 0.1 and u = 1
// at 0.9.
std::array<float, 4> UnderWaterNoise::Where(const engine::CpuTexture& field) {
    const float w = static_cast<float>(field.Width());
    const float h = static_cast<float>(field.Height());
    return {(w - 1.0f) / w, 0.5f / w, (h - 1.0f) / h, 0.5f / h};
}

std::array<float, 2> UnderWaterNoise::Sample(const engine::CpuTexture& field, float u, float v) {
    const int w = field.Width();
    const int h = field.Height();
    auto at = [&](int x, int y, int n) {
        // At u = 1 the right neighbour lies past the last column; the clamp repeats that column,
        // and its weight is 0 anyway.
        x = std::clamp(x, 0, w - 1);
        y = std::clamp(y, 0, h - 1);
        return field.Texels()[(static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 2 +
                              static_cast<size_t>(n)] /
                   255.0f * 2.0f -
               1.0f;
    };
    // The same position as Where gives, but counted in texels from the first centre.
    const float x = u * static_cast<float>(w - 1);
    const float y = v * static_cast<float>(h - 1);
    const int cx = static_cast<int>(std::floor(x));
    const int cy = static_cast<int>(std::floor(y));
    const float fx = x - static_cast<float>(cx);
    const float fy = y - static_cast<float>(cy);
    std::array<float, 2> out{};
    for (int n = 0; n < 2; ++n) {
        const float bottom = at(cx, cy, n) + (at(cx + 1, cy, n) - at(cx, cy, n)) * fx;
        const float top = at(cx, cy + 1, n) + (at(cx + 1, cy + 1, n) - at(cx, cy + 1, n)) * fx;
        out[static_cast<size_t>(n)] = bottom + (top - bottom) * fy;
    }
    return out;
}

}  // namespace Kestro::Shaders
