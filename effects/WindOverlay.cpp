#include "effects/WindOverlay.h"

#include <algorithm>
#include <cmath>

namespace Kestro::Shaders {

namespace {

/// The largest sway, in view pixels, by which a cell's corners may misplace a pixel against
/// the mask itself: an eighth of a pixel changes a moving edge's pixels by a few levels, and
/// finer cells cost software GL more to set up than their pixels cost to draw.
constexpr double kMaxSwayError = 0.125;

/// The texel index bilinear sampling at u (0..1 over `size` texels) starts from, clamped.
int Texel(double u, int size) {
    const int i = static_cast<int>(std::floor(u * size - 0.5));
    return std::clamp(i, 0, size - 1);
}

/// The mask's red channel sampled bilinearly at (u, v), clamped at the edges, 0..255.
uint8_t MaskAt(const WindOverlay::Picture& m, double u, double v) {
    const double x = std::clamp(u * m.width - 0.5, 0.0, static_cast<double>(m.width - 1));
    const double y = std::clamp(v * m.height - 0.5, 0.0, static_cast<double>(m.height - 1));
    const int x0 = static_cast<int>(x);
    const int y0 = static_cast<int>(y);
    const int x1 = std::min(x0 + 1, m.width - 1);
    const int y1 = std::min(y0 + 1, m.height - 1);
    const double fx = x - x0;
    const double fy = y - y0;
    auto red = [&](int px, int py) {
        return static_cast<double>(m.rgba[(static_cast<size_t>(py) * static_cast<size_t>(m.width) + static_cast<size_t>(px)) * 4]);
    };
    const double r = (red(x0, y0) * (1 - fx) + red(x1, y0) * fx) * (1 - fy) + (red(x0, y1) * (1 - fx) + red(x1, y1) * fx) * fy;
    return static_cast<uint8_t>(std::lround(std::clamp(r, 0.0, 255.0)));
}

/// Joins each run of cells side by side along a row whose corners all carry the same mask
/// into one quad: the corners between them interpolate nothing, so the pixels are the same,
/// and software GL sets up a quad at about the cost of a few hundred pixels.
void JoinRuns(std::vector<engine::Vertex>& quads) {
    size_t kept = 0;
    for (size_t i = 0; i + 4 <= quads.size(); i += 4) {
        const engine::Vertex* q = &quads[i];
        const bool even = q[0].rgba == q[1].rgba && q[0].rgba == q[2].rgba && q[0].rgba == q[3].rgba;
        if (kept > 0 && even) {
            engine::Vertex* last = &quads[kept - 4];
            if (last[0].rgba == q[0].rgba && last[1].rgba == q[0].rgba && last[2].rgba == q[0].rgba &&
                last[3].rgba == q[0].rgba && last[0].y == q[0].y && last[2].y == q[2].y && last[1].x == q[0].x) {
                last[1] = q[1];
                last[3] = q[3];
                continue;
            }
        }
        if (kept != i) std::copy(q, q + 4, quads.begin() + static_cast<std::ptrdiff_t>(kept));
        kept += 4;
    }
    quads.resize(kept);
}

}  // namespace

void WindOverlay::Clear() {
    blended_.clear();
    opaque_.clear();
}

void WindOverlay::Build(const Picture& trees, const Picture* mask, int viewWidth, int viewHeight, float reach,
                        int cell) {
    Clear();
    if (!trees.rgba || trees.width <= 0 || trees.height <= 0 || viewWidth <= 0 || viewHeight <= 0 || cell <= 0) return;
    const bool masked = mask && mask->rgba && mask->width > 0 && mask->height > 0;
    const int tw = trees.width;
    const int th = trees.height;
    const double w = viewWidth;
    const double h = viewHeight;
    const double sway = std::fabs(static_cast<double>(reach));
    // Per texel column over a row of cells: any alpha, and alpha everywhere, as running counts.
    std::vector<int> any(static_cast<size_t>(tw) + 1);
    std::vector<int> full(static_cast<size_t>(tw) + 1);
    for (int y0 = 0; y0 < viewHeight; y0 += cell) {
        const int y1 = std::min(viewHeight, y0 + cell);
        const double v0 = y0 / h;
        const double v1 = y1 / h;
        // The texel rows sampling can touch inside the cell (with the bilinear neighbour).
        const int r0 = Texel(v0, th);
        const int r1 = std::min(Texel(v1, th) + 1, th - 1);
        any[0] = 0;
        full[0] = 0;
        for (int x = 0; x < tw; ++x) {
            bool seen = false;
            bool solid = true;
            for (int r = r0; r <= r1; ++r) {
                const uint8_t a = trees.rgba[(static_cast<size_t>(r) * static_cast<size_t>(tw) + static_cast<size_t>(x)) * 4 + 3];
                seen = seen || a != 0;
                solid = solid && a == 255;
            }
            any[static_cast<size_t>(x) + 1] = any[static_cast<size_t>(x)] + (seen ? 1 : 0);
            full[static_cast<size_t>(x) + 1] = full[static_cast<size_t>(x)] + (solid ? 1 : 0);
        }
        for (int x0 = 0; x0 < viewWidth; x0 += cell) {
            const int x1 = std::min(viewWidth, x0 + cell);
            const double u0 = x0 / w;
            const double u1 = x1 / w;
            // The texel columns the cell's pixels can sample, swayed either way.
            const int c0 = Texel(u0 - sway, tw);
            const int c1 = std::min(Texel(u1 + sway, tw) + 1, tw - 1);
            const int seen = any[static_cast<size_t>(c1) + 1] - any[static_cast<size_t>(c0)];
            if (seen == 0) continue;
            const bool solid = full[static_cast<size_t>(c1) + 1] - full[static_cast<size_t>(c0)] == c1 - c0 + 1;
            Emit(solid ? opaque_ : blended_, masked ? mask : nullptr, x0, y0, x1, y1, w, h, sway * w);
        }
    }
    JoinRuns(blended_);
    JoinRuns(opaque_);
}

void WindOverlay::Emit(std::vector<engine::Vertex>& out, const Picture* mask, int x0, int y0, int x1, int y1,
                       double w, double h, double reachPixels) {
    const double us[2] = {x0 / w, x1 / w};
    const double vs[2] = {y0 / h, y1 / h};
    uint8_t corners[4] = {0, 0, 0, 0};
    if (mask) {
        for (int corner = 0; corner < 4; ++corner) corners[corner] = MaskAt(*mask, us[corner & 1], vs[corner >> 1]);
        // Where the mask bends inside the cell, its corners would sway the pixels differently
        // from the mask itself: smaller cells there.
        if (x1 - x0 > 1 && y1 - y0 > 1 && reachPixels > 0.0) {
            double worst = 0.0;
            for (int y = y0; y < y1; ++y) {
                for (int x = x0; x < x1; ++x) {
                    const double fx = (x + 0.5 - x0) / (x1 - x0);
                    const double fy = (y + 0.5 - y0) / (y1 - y0);
                    // As the quad's two triangles (bottom-left, bottom-right, top-left and
                    // top-left, bottom-right, top-right) interpolate the corners.
                    const double lerp = fx + fy <= 1.0 ? corners[0] + (corners[1] - corners[0]) * fx +
                                                             (corners[2] - corners[0]) * fy
                                                       : corners[3] + (corners[2] - corners[3]) * (1 - fx) +
                                                             (corners[1] - corners[3]) * (1 - fy);
                    worst = std::max(worst, std::fabs(lerp - MaskAt(*mask, (x + 0.5) / w, (y + 0.5) / h)));
                }
            }
            if (worst / 255.0 * reachPixels > kMaxSwayError) {
                const int xm = (x0 + x1) / 2;
                const int ym = (y0 + y1) / 2;
                Emit(out, mask, x0, y0, xm, ym, w, h, reachPixels);
                Emit(out, mask, xm, y0, x1, ym, w, h, reachPixels);
                Emit(out, mask, x0, ym, xm, y1, w, h, reachPixels);
                Emit(out, mask, xm, ym, x1, y1, w, h, reachPixels);
                return;
            }
        }
    }
    for (int corner = 0; corner < 4; ++corner) {
        const float u = static_cast<float>(us[corner & 1]);
        const float v = static_cast<float>(vs[corner >> 1]);
        out.push_back({u, v, u, v, static_cast<uint32_t>(corners[corner]) | 0xffffff00u});
    }
}

}  // namespace Kestro::Shaders
