#include "engine/render/gl/AlphaCoverage.h"

#include <algorithm>
#include <limits>
#include <vector>

namespace engine {

namespace {

constexpr float kOpen = std::numeric_limits<float>::infinity();

/// Columns of fully opaque texels ending at the current row, and the stack of the
/// largest-rectangle sweep: kept per thread (pictures are measured on the loader's threads
/// and labels on the render thread), so that a label drawn again allocates nothing.
struct Scratch {
    std::vector<int> heights;
    std::vector<int> stack;
};
thread_local Scratch scratch;

/// One axis of VisibleAt: texels [a, b) of level 0 with alpha > 0, `n` texels at level 0.
void VisibleAxis(int a, int b, int n, int level, float& lo, float& hi) {
    const int size = std::max(1, n >> level);
    // A level-k texel averages the level-0 texels [j << k, (j + 1) << k): it shows only if its
    // block meets [a, b). A bilinear sample reaches one texel beyond the one it falls in.
    const int first = (a >> level) - 1;
    const int last = ((b - 1) >> level) + 2;  // exclusive
    lo = first <= 0 ? -kOpen : static_cast<float>(first) / static_cast<float>(size);
    hi = last >= size ? kOpen : static_cast<float>(last) / static_cast<float>(size);
}

/// One axis of SolidAt: texels [a, b) of level 0 all of alpha 255.
bool SolidAxis(int a, int b, int n, int level, float& lo, float& hi) {
    const int size = std::max(1, n >> level);
    // The level-k texels whose whole block lies inside [a, b) average to 255.
    int first = (a + (1 << level) - 1) >> level;
    int last = std::min(size, b >> level);  // exclusive
    // A sample inside [first + 1, last - 1) reads only those; at the picture's edge the clamped
    // sampler reads the edge texel itself, so no margin is needed there.
    const bool openLow = first == 0;
    const bool openHigh = last == size && (size << level) <= b;
    if (!openLow) ++first;
    if (!openHigh) --last;
    if (last <= first) return false;
    lo = openLow ? -kOpen : static_cast<float>(first) / static_cast<float>(size);
    hi = openHigh ? kOpen : static_cast<float>(last) / static_cast<float>(size);
    return true;
}

}  // namespace

namespace {

/// Measure over alpha bytes `kStep` apart (4 in RGBA texels, 1 in a plane of alpha).
template <size_t kStep>
AlphaCoverage MeasureEvery(const uint8_t* alpha, int width, int height) {
    AlphaCoverage c;
    if (!alpha || width <= 0 || height <= 0) return c;
    c.measured = true;
    const auto w = static_cast<size_t>(width);
    auto row = [&](int y) { return alpha + static_cast<size_t>(y) * w * kStep; };  // its first alpha

    // The box of the texels that show: each row scanned in from both ends.
    TexelRect box{width, height, 0, 0};
    for (int y = 0; y < height; ++y) {
        const uint8_t* a = row(y);
        int first = 0;
        while (first < width && a[static_cast<size_t>(first) * kStep] == 0) ++first;
        if (first == width) continue;
        int last = width - 1;
        while (a[static_cast<size_t>(last) * kStep] == 0) --last;
        box.x0 = std::min(box.x0, first);
        box.x1 = std::max(box.x1, last + 1);
        box.y0 = std::min(box.y0, y);
        box.y1 = y + 1;
    }
    if (box.Empty()) return c;
    c.visible = box;
    bool allOpaque = true;
    for (int y = 0; y < height && allOpaque; ++y) {
        const uint8_t* a = row(y);
        for (size_t x = 0; x < w; ++x) allOpaque = allOpaque && a[x * kStep] == 255;
    }
    if (allOpaque) {
        c.solid = box;
        return c;
    }

    // The largest rectangle of opaque texels: row by row, the columns of opaque texels ending
    // at the row form a histogram whose largest rectangle is found with a stack.
    std::vector<int>& heights = scratch.heights;
    std::vector<int>& stack = scratch.stack;
    heights.assign(w + 1, 0);  // the extra column stays 0 and empties the stack at each row's end
    stack.reserve(w + 1);
    int* hs = heights.data();
    long best = 0;
    for (int y = box.y0; y < box.y1; ++y) {
        const uint8_t* a = row(y);
        for (size_t x = 0; x < w; ++x) hs[x] = a[x * kStep] == 255 ? hs[x] + 1 : 0;
        stack.clear();
        for (int x = 0; x <= width; ++x) {
            const int h = hs[x];
            while (!stack.empty() && hs[stack.back()] >= h) {
                const int top = hs[stack.back()];
                stack.pop_back();
                const int left = stack.empty() ? 0 : stack.back() + 1;
                const long area = static_cast<long>(top) * (x - left);
                if (area > best) {
                    best = area;
                    c.solid = {left, y + 1 - top, x, y + 1};
                }
            }
            stack.push_back(x);
        }
    }
    return c;
}

}  // namespace

AlphaCoverage AlphaCoverage::Measure(const uint8_t* texels, int width, int height) {
    return MeasureEvery<4>(texels ? texels + 3 : nullptr, width, height);
}

AlphaCoverage AlphaCoverage::MeasureAlpha(const uint8_t* alpha, int width, int height) {
    return MeasureEvery<1>(alpha, width, height);
}

UvRect AlphaCoverage::VisibleAt(int level, int width, int height) const {
    UvRect r;
    if (!measured) return {-kOpen, -kOpen, kOpen, kOpen};
    if (visible.Empty() || width <= 0 || height <= 0) return r;
    VisibleAxis(visible.x0, visible.x1, width, level, r.u0, r.u1);
    VisibleAxis(visible.y0, visible.y1, height, level, r.v0, r.v1);
    return r;
}

UvRect AlphaCoverage::SolidAt(int level, int width, int height) const {
    UvRect r;
    if (!measured || solid.Empty() || width <= 0 || height <= 0) return r;
    UvRect s;
    if (!SolidAxis(solid.x0, solid.x1, width, level, s.u0, s.u1) ||
        !SolidAxis(solid.y0, solid.y1, height, level, s.v0, s.v1)) {
        return r;
    }
    return s;
}

}  // namespace engine
