// Cutting quads to what their pictures show: a picture's clear margins and opaque interior
// (measured once, read at any mip level) and the pieces a quad is drawn as.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "engine/render/gl/AlphaCoverage.h"
#include "engine/render/gl/DecodedImage.h"
#include "engine/render/gl/QuadTrim.h"

namespace {

using engine::AlphaCoverage;
using engine::QuadPieces;
using engine::QuadTrimInput;
using engine::TexelRect;
using engine::UvRect;
using engine::Vertex;

constexpr float kOpen = std::numeric_limits<float>::infinity();

/// A w x h RGBA picture (bottom row first) from one character per texel, top row first:
/// '.' clear, '+' half see-through, '#' opaque.
std::vector<uint8_t> Picture(const std::vector<const char*>& rows) {
    const int h = static_cast<int>(rows.size());
    const int w = static_cast<int>(std::strlen(rows[0]));
    std::vector<uint8_t> px(static_cast<size_t>(w * h) * 4, 200);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const char c = rows[static_cast<size_t>(h - 1 - y)][x];
            px[static_cast<size_t>(y * w + x) * 4 + 3] = c == '#' ? 255 : c == '+' ? 128 : 0;
        }
    }
    return px;
}

TEST(AlphaCoverage, MeasuresTheBoxThatShowsAndTheLargestOpaqueRectangle) {
    const struct {
        const char* what;
        std::vector<const char*> rows;
        TexelRect visible;
        TexelRect solid;
    } cases[] = {
        {"margins around an opaque block with a soft rim",
         {"........",  //
          ".++++++.",  //
          ".+####+.",  //
          ".+####+.",  //
          ".++++++.",  //
          "........"},
         {1, 1, 7, 5},
         {2, 2, 6, 4}},
        {"the larger of two opaque parts, not their box",
         {"##..####",  //
          "##..####",  //
          "....####"},
         {0, 0, 8, 3},
         {4, 0, 8, 3}},
        {"nothing shows", {"....", "...."}, {}, {}},
        {"no opaque texel", {"+..", ".+."}, {0, 0, 2, 2}, {}},
        {"all opaque", {"###", "###"}, {0, 0, 3, 2}, {0, 0, 3, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<uint8_t> px = Picture(c.rows);
        const int w = static_cast<int>(std::strlen(c.rows[0]));
        const AlphaCoverage got = AlphaCoverage::Measure(px.data(), w, static_cast<int>(c.rows.size()));
        EXPECT_TRUE(got.measured);
        EXPECT_EQ(got.visible, c.visible);
        EXPECT_EQ(got.solid, c.solid);
    }
}

/// Alpha of one texel of a level, the edge texel repeated beyond the picture (a clamped sampler).
int AlphaAt(const std::vector<uint8_t>& level, int w, int h, int x, int y) {
    x = std::clamp(x, 0, w - 1);
    y = std::clamp(y, 0, h - 1);
    return level[static_cast<size_t>(y * w + x) * 4 + 3];
}

TEST(AlphaCoverage, EveryBilinearSampleAtEveryLevelHonoursTheRegions) {
    // An odd-sized picture (mip levels drop a column and a row) with a clear margin, a soft rim,
    // an opaque body touching the right edge and a clear notch: its levels made as the renderer
    // makes them, every sample point of every level checked against the regions read for it.
    const int w = 45;
    const int h = 37;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(s, nullptr);
    for (int y = 0; y < h; ++y) {
        auto* row = static_cast<uint8_t*>(s->pixels) + y * s->pitch;
        for (int x = 0; x < w; ++x) {
            uint8_t a = 0;
            if (x >= 5 && y >= 3 && y < 33) a = (x < 8 || y < 6 || y >= 30) ? 90 : 255;
            if (x >= 20 && x < 23 && y >= 12 && y < 16) a = 0;
            row[x * 4 + 0] = 40;
            row[x * 4 + 1] = 80;
            row[x * 4 + 2] = 120;
            row[x * 4 + 3] = a;
        }
    }
    engine::DecodedImage image;
    ASSERT_TRUE(engine::DecodedImage::FromSurface(s, true, image));
    SDL_FreeSurface(s);
    const AlphaCoverage& c = image.coverage;
    ASSERT_TRUE(c.measured);
    EXPECT_EQ(c.visible, (TexelRect{5, 4, 45, 34}));  // rows counted from the bottom
    ASSERT_FALSE(c.solid.Empty());

    int lw = w;
    int lh = h;
    int solidSamples = 0;
    for (size_t level = 0; level < image.levels.size(); ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        const UvRect visible = c.VisibleAt(static_cast<int>(level), w, h);
        const UvRect solid = c.SolidAt(static_cast<int>(level), w, h);
        const std::vector<uint8_t>& px = image.levels[level];
        // Sample points a fifth of a texel apart, from a texel beyond each edge.
        for (int j = -5; j <= lh * 5 + 5; ++j) {
            for (int i = -5; i <= lw * 5 + 5; ++i) {
                const float u = static_cast<float>(i) / (5.0f * static_cast<float>(lw));
                const float v = static_cast<float>(j) / (5.0f * static_cast<float>(lh));
                const int x = static_cast<int>(std::floor(u * static_cast<float>(lw) - 0.5f));
                const int y = static_cast<int>(std::floor(v * static_cast<float>(lh) - 0.5f));
                int lowest = 255;
                int highest = 0;
                for (int dy = 0; dy < 2; ++dy) {
                    for (int dx = 0; dx < 2; ++dx) {
                        const int a = AlphaAt(px, lw, lh, x + dx, y + dy);
                        lowest = std::min(lowest, a);
                        highest = std::max(highest, a);
                    }
                }
                const bool inVisible = u >= visible.u0 && u <= visible.u1 && v >= visible.v0 && v <= visible.v1;
                if (!inVisible) {
                    ASSERT_EQ(highest, 0) << "a sample outside the visible part at " << u << ", " << v;
                }
                const bool inSolid = !solid.Empty() && u >= solid.u0 && u <= solid.u1 && v >= solid.v0 && v <= solid.v1;
                if (inSolid) {
                    ASSERT_EQ(lowest, 255) << "a sample inside the solid part at " << u << ", " << v;
                    ++solidSamples;
                }
            }
        }
        lw = std::max(1, lw / 2);
        lh = std::max(1, lh / 2);
    }
    EXPECT_GT(solidSamples, 1000) << "the solid part is not empty at the first levels";
    EXPECT_EQ(c.SolidAt(0, w, h).u1, kOpen) << "the body reaches the right edge: open there";
}

/// An axis-aligned quad from (x0, y0) to (x1, y1) with texture coordinates (u0, v0)-(u1, v1).
struct Quad {
    Vertex v[4];
    Quad(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1, uint32_t rgba = 0xffffffffu)
        : v{{x0, y0, u0, v0, rgba}, {x1, y0, u1, v0, rgba}, {x0, y1, u0, v1, rgba}, {x1, y1, u1, v1, rgba}} {}
};

TEST(QuadTrim, CutsToWhatShowsAndSplitsOffLargeInteriors) {
    const UvRect none{};
    const UvRect everywhere{-kOpen, -kOpen, kOpen, kOpen};
    const UvRect middle{0.2f, 0.1f, 0.8f, 0.9f};
    const UvRect core{0.3f, 0.3f, 0.7f, 0.7f};
    const struct {
        const char* what;
        Quad quad;
        UvRect visible;
        UvRect solid;
        bool split;
        int pieces;      // -1: not cut, drawn as it is
        int opaqueOnes;  // pieces drawn without blending
    } cases[] = {
        {"clear margins cut", {0, 0, 100, 100, 0, 0, 1, 1}, middle, none, true, 1, 0},
        {"flipped texture coordinates", {0, 0, 100, 100, 1, 1, 0, 0}, middle, none, true, 1, 0},
        {"open sides keep the quad", {0, 0, 100, 100, 0, 0, 1, 1}, everywhere, none, true, 1, 0},
        {"nothing shows", {0, 0, 100, 100, 0, 0, 1, 1}, none, none, true, 0, 0},
        {"visible part beside the quad's", {0, 0, 100, 100, 0, 0, 0.15f, 1}, middle, none, true, 0, 0},
        {"large interior split off", {0, 0, 200, 200, 0, 0, 1, 1}, middle, core, true, 5, 1},
        {"large interior, flipped", {200, 0, 0, 200, 0, 1, 1, 0}, middle, core, true, 5, 1},
        {"interior too small on screen", {0, 0, 100, 100, 0, 0, 1, 1}, middle, core, true, 1, 0},
        {"a see-through tint blends all", {0, 0, 200, 200, 0, 0, 1, 1}, middle, core, false, 1, 0},
        {"interior reaching the quad's sides", {0, 0, 200, 200, 0.3f, 0.3f, 0.7f, 0.7f}, middle, core, true, 1, 1},
        {"part of the picture: interior clipped", {0, 0, 400, 200, 0.5f, 0, 1, 1}, middle, core, true, 4, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QuadTrimInput in;
        in.quad = c.quad.v;
        in.visible = c.visible;
        in.solid = c.solid;
        in.splitSolid = c.split;
        QuadPieces out;
        const bool cut = engine::TrimQuad(in, out);
        if (c.pieces < 0) {
            EXPECT_FALSE(cut);
            continue;
        }
        ASSERT_TRUE(cut);
        ASSERT_EQ(out.count, c.pieces);
        const Vertex* q = c.quad.v;
        const float quadArea = std::fabs((q[1].x - q[0].x) * (q[2].y - q[0].y));
        // What shows, in the quad's parameters (0..1 along each edge).
        auto span = [](float lo, float hi, float from, float to, float& a, float& b) {
            a = std::clamp((lo - from) / (to - from), 0.0f, 1.0f);
            b = std::clamp((hi - from) / (to - from), 0.0f, 1.0f);
            if (a > b) std::swap(a, b);
        };
        float sa = 0, sb = 0, ta = 0, tb = 0;
        span(c.visible.u0, c.visible.u1, q[0].u, q[1].u, sa, sb);
        span(c.visible.v0, c.visible.v1, q[0].v, q[2].v, ta, tb);
        float area = 0.0f;
        int opaque = 0;
        for (int i = 0; i < out.count; ++i) {
            const Vertex* p = out.quads[i];
            area += std::fabs((p[1].x - p[0].x) * (p[2].y - p[0].y));
            opaque += out.opaque[i] ? 1 : 0;
            for (int k = 0; k < 4; ++k) {
                // Each corner keeps the quad's own mapping from place to texture, its colour, and
                // lies inside what shows (inside the solid part for the opaque piece).
                const float s = (p[k].x - q[0].x) / (q[1].x - q[0].x);
                const float t = (p[k].y - q[0].y) / (q[2].y - q[0].y);
                EXPECT_NEAR(p[k].u, q[0].u + (q[1].u - q[0].u) * s, 1e-5f);
                EXPECT_NEAR(p[k].v, q[0].v + (q[2].v - q[0].v) * t, 1e-5f);
                EXPECT_EQ(p[k].rgba, q[0].rgba);
                EXPECT_GE(s, sa - 1e-6f);
                EXPECT_LE(s, sb + 1e-6f);
                EXPECT_GE(t, ta - 1e-6f);
                EXPECT_LE(t, tb + 1e-6f);
                if (out.opaque[i]) {
                    EXPECT_GE(p[k].u, c.solid.u0 - 1e-6f);
                    EXPECT_LE(p[k].u, c.solid.u1 + 1e-6f);
                    EXPECT_GE(p[k].v, c.solid.v0 - 1e-6f);
                    EXPECT_LE(p[k].v, c.solid.v1 + 1e-6f);
                }
            }
        }
        EXPECT_EQ(opaque, c.opaqueOnes);
        // The pieces lie inside what shows and add up to all of it: no pixel twice, none lost.
        EXPECT_NEAR(area, (sb - sa) * (tb - ta) * quadArea, quadArea * 1e-5f);
    }
}

TEST(QuadTrim, PiecesShareExactEdgesAndUncutSidesKeepTheQuads) {
    // Odd coordinates, so that recomputed values would differ in their last bits.
    const Quad quad(0.1f, -3.7f, 2.9f, 1.3f, 0.0f, 0.0f, 1.0f, 1.0f);
    QuadTrimInput in;
    in.quad = quad.v;
    in.visible = {-kOpen, 0.13f, kOpen, 0.91f};
    in.solid = {0.31f, 0.27f, 0.77f, 0.69f};
    in.splitSolid = true;
    in.pixelsPerUnitX = 200.0f;
    in.pixelsPerUnitY = 200.0f;
    QuadPieces out;
    ASSERT_TRUE(engine::TrimQuad(in, out));
    ASSERT_EQ(out.count, 5);
    std::vector<float> xs;
    std::vector<float> ys;
    for (int i = 0; i < out.count; ++i) {
        for (const Vertex& v : out.quads[i]) {
            xs.push_back(v.x);
            ys.push_back(v.y);
        }
    }
    std::sort(xs.begin(), xs.end());
    xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
    std::sort(ys.begin(), ys.end());
    ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
    // Four distinct columns (the uncut sides exactly the quad's) and four rows: every shared edge
    // is one and the same coordinate in both pieces.
    ASSERT_EQ(xs.size(), 4u);
    EXPECT_EQ(xs.front(), 0.1f);
    EXPECT_EQ(xs.back(), 2.9f);
    EXPECT_EQ(ys.size(), 4u);
}

TEST(QuadTrim, LeavesRotatedAndShadedQuadsWhole) {
    Quad rotated(0, 0, 100, 100, 0, 0, 1, 1);
    rotated.v[1].y = 5.0f;
    rotated.v[3].y = 105.0f;
    Quad shaded(0, 0, 100, 100, 0, 0, 1, 1);
    shaded.v[2].rgba = 0xff0000ffu;
    Quad turnedTexture(0, 0, 100, 100, 0, 0, 1, 1);  // texture turned a quarter within the quad
    turnedTexture.v[1].u = 0.0f;
    turnedTexture.v[1].v = 1.0f;
    for (const Quad* q : {&rotated, &shaded, &turnedTexture}) {
        QuadTrimInput in;
        in.quad = q->v;
        in.visible = {0.2f, 0.2f, 0.8f, 0.8f};
        QuadPieces out;
        EXPECT_FALSE(engine::TrimQuad(in, out));
    }
}

TEST(QuadTrim, TexelForPixelOnlyWhereEveryPixelCentreIsATexelCentre) {
    // A 540 x 960 view in pixel units; a 100 x 50 picture.
    float pixels[16] = {2.0f / 540.0f, 0, 0, 0, 0, 2.0f / 960.0f, 0, 0, 0, 0, 1, 0, -1.0f, -1.0f, 0, 1};
    const float w = 100.0f, h = 50.0f;
    const struct {
        const char* what;
        Quad quad;
        bool texelPerPixel;
    } cases[] = {
        {"whole picture at whole pixels", Quad(33, 163, 133, 213, 0, 0, 1, 1), true},
        {"a part of it, at its own texels", Quad(40, 170, 60, 180, 7 / w, 7 / h, 27 / w, 17 / h), true},
        {"mirrored across", Quad(133, 163, 33, 213, 0, 0, 1, 1), true},
        {"mirrored up, in its texture", Quad(33, 163, 133, 213, 0, 1, 1, 0), true},
        {"a 4096th of a pixel off", Quad(33 + 1.0f / 4096, 163, 133 + 1.0f / 4096, 213, 0, 0, 1, 1), true},
        {"half a pixel off", Quad(33.5f, 163, 133.5f, 213, 0, 0, 1, 1), false},
        {"a hundredth of a pixel off", Quad(33, 163.01f, 133, 213.01f, 0, 0, 1, 1), false},
        {"a little smaller", Quad(33, 163, 129, 211, 0, 0, 1, 1), false},
        {"twice as large", Quad(33, 163, 233, 263, 0, 0, 1, 1), false},
        {"a texel wider than its pixels", Quad(33, 163, 133, 213, 0, 0, 101 / w, 1), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(engine::TexelPerPixel(c.quad.v, pixels, 540, 960, 100, 50), c.texelPerPixel) << c.what;
    }
    const Quad exact(33, 163, 133, 213, 0, 0, 1, 1);
    EXPECT_FALSE(engine::TexelPerPixel(exact.v, pixels, 540, 960, 0, 50)) << "no picture";
    EXPECT_FALSE(engine::TexelPerPixel(exact.v, pixels, 541, 960, 100, 50)) << "a view of another width";
    Quad rotated = exact;
    rotated.v[1].y += 1.0f;
    EXPECT_FALSE(engine::TexelPerPixel(rotated.v, pixels, 540, 960, 100, 50)) << "a turned quad";
    pixels[1] = 0.001f;
    EXPECT_FALSE(engine::TexelPerPixel(exact.v, pixels, 540, 960, 100, 50)) << "a turned batch";
}

}  // namespace
