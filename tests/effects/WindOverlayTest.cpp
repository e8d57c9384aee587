// The masked wind's cells: kept only where the trees have alpha within the sway's reach,
// drawn without blending only where every texel they can sample is opaque, the mask carried
// in the corners.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "effects/WindOverlay.h"

namespace {

using Kestro::Shaders::WindOverlay;

/// RGBA bytes of a picture `width` wide, one value for every channel of a column, bottom row first.
std::vector<uint8_t> Columns(const std::vector<uint8_t>& alpha, int height, uint8_t red = 0) {
    std::vector<uint8_t> rgba;
    for (int y = 0; y < height; ++y) {
        for (uint8_t a : alpha) rgba.insert(rgba.end(), {red, 0, 0, a});
    }
    return rgba;
}

/// One letter a cell along the only row of cells: '-' not drawn, 'b' blended, 'o' opaque (a
/// quad may span a run of cells).
std::string Kinds(const WindOverlay& o, int cells) {
    std::string kinds(static_cast<size_t>(cells), '-');
    auto mark = [&](const std::vector<engine::Vertex>& quads, char kind) {
        for (size_t i = 0; i < quads.size(); i += 4) {
            const int first = static_cast<int>(quads[i].x * static_cast<float>(cells) + 0.5f);
            const int end = static_cast<int>(quads[i + 1].x * static_cast<float>(cells) + 0.5f);
            for (int cell = first; cell < end; ++cell) {
                kinds[static_cast<size_t>(cell)] = kinds[static_cast<size_t>(cell)] == '-' ? kind : '!';
            }
        }
    };
    mark(o.Blended(), 'b');
    mark(o.Opaque(), 'o');
    return kinds;
}

TEST(WindOverlay, CellsFollowTheTreesAlphaAndTheSwaysReach) {
    // Sixteen columns, see-through but for columns 6 to 13.
    std::vector<uint8_t> alpha(16, 0);
    for (int x = 6; x <= 13; ++x) alpha[static_cast<size_t>(x)] = 255;
    const std::vector<uint8_t> trees = Columns(alpha, 4);
    const struct {
        int viewWidth;
        int viewHeight;
        int cell;
        float reach;  // view widths
        const char* kinds;
    } cases[] = {
        // Bilinear sampling reaches one texel past a cell: cell 1 (4-7) touches 3-8.
        {16, 4, 4, 0.0f, "-bob"},
        // A reach of two texels: the first cell sees the trees, the third their edge.
        {16, 4, 4, 0.125f, "bbbb"},
        // A view twice the picture's size cuts the same cells.
        {32, 8, 8, 0.0f, "-bob"},
        // Smaller cells (over a view as high as one): only those within the middle are opaque.
        {16, 2, 2, 0.0f, "--bboobb"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.viewWidth) + " wide, cells of " + std::to_string(c.cell) + ", reach " +
                     std::to_string(c.reach));
        WindOverlay o;
        o.Build({16, 4, trees.data()}, nullptr, c.viewWidth, c.viewHeight, c.reach, c.cell);
        EXPECT_EQ(Kinds(o, c.viewWidth / c.cell), c.kinds);
    }
}

/// An 8x8 RGBA mask, its left four columns black and its right four white.
std::vector<uint8_t> BlackThenWhite() {
    std::vector<uint8_t> mask;
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            const uint8_t r = x < 4 ? 0 : 255;
            mask.insert(mask.end(), {r, r, r, 255});
        }
    }
    return mask;
}

TEST(WindOverlay, CornersAreViewUnitsAndCarryTheMask) {
    const std::vector<uint8_t> trees = Columns(std::vector<uint8_t>(8, 255), 8);
    // The mask's left half black, its right half white: its middle is grey.
    const std::vector<uint8_t> mask = BlackThenWhite();
    const WindOverlay::Picture maskPicture{8, 8, mask.data()};
    WindOverlay o;
    o.Build({8, 8, trees.data()}, &maskPicture, 80, 40, 0.0f, 40);
    ASSERT_TRUE(o.Blended().empty()) << "opaque trees need no blending";
    ASSERT_EQ(o.Opaque().size(), 8u) << "two cells of four corners";
    const engine::Vertex* left = o.Opaque().data();
    const float xs[4] = {0.0f, 0.5f, 0.0f, 0.5f};
    const float ys[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(left[i].x, xs[i]);
        EXPECT_FLOAT_EQ(left[i].y, ys[i]);
        EXPECT_FLOAT_EQ(left[i].u, left[i].x) << "the trees cover the view";
        EXPECT_FLOAT_EQ(left[i].v, left[i].y);
    }
    auto red = [](const engine::Vertex& v) { return static_cast<int>(v.rgba & 0xff); };
    EXPECT_EQ(red(left[0]), 0) << "the black edge stays";
    EXPECT_NEAR(red(left[1]), 128, 1) << "halfway across, between black and white";
    EXPECT_EQ(red(o.Opaque()[5]), 255) << "the white edge sways most";
    // Without a mask nothing sways.
    o.Build({8, 8, trees.data()}, nullptr, 80, 40, 0.0f, 40);
    for (const engine::Vertex& v : o.Opaque()) EXPECT_EQ(red(v), 0);
}

TEST(WindOverlay, CellsAreCutWhereTheMaskBendsAndStillTileTheView) {
    const std::vector<uint8_t> trees = Columns(std::vector<uint8_t>(8, 255), 8);
    // Black then white: the ramp between texels 3 and 4 lies across the view's middle.
    const std::vector<uint8_t> mask = BlackThenWhite();
    const WindOverlay::Picture maskPicture{8, 8, mask.data()};
    WindOverlay o;
    for (float reach : {0.0f, 0.1f}) {
        SCOPED_TRACE(reach);
        o.Build({8, 8, trees.data()}, &maskPicture, 80, 40, reach, 40);
        const std::vector<engine::Vertex>& quads = o.Opaque();
        ASSERT_TRUE(o.Blended().empty());
        if (reach == 0.0f) {
            EXPECT_EQ(quads.size(), 8u) << "nothing sways: the corners need not follow the mask";
        } else {
            EXPECT_GT(quads.size(), 8u) << "a ramp 10 pixels wide in cells of 40, swaying 8 pixels";
        }
        double area = 0.0;
        for (size_t i = 0; i < quads.size(); i += 4) {
            EXPECT_FLOAT_EQ(quads[i].y, quads[i + 1].y);
            EXPECT_FLOAT_EQ(quads[i].x, quads[i + 2].x);
            area += (quads[i + 1].x - quads[i].x) * (quads[i + 2].y - quads[i].y);
        }
        EXPECT_NEAR(area, 1.0, 1e-5) << "the cells cover the view once";
    }
}

TEST(WindOverlay, CellsAlongARowWithOneMaskComeAsOneQuad) {
    const std::vector<uint8_t> trees = Columns(std::vector<uint8_t>(8, 255), 8);
    const std::vector<uint8_t> mask = BlackThenWhite();
    const WindOverlay::Picture maskPicture{8, 8, mask.data()};
    // Cells of 10 over 80 x 20: two rows of eight. Without a mask every corner carries 0, so
    // each row is one quad; with black then white the cells over the ramp in the middle stay
    // apart, and so do the runs either side of it.
    const struct {
        const WindOverlay::Picture* mask;
        size_t quadsPerRow;
    } cases[] = {{nullptr, 1}, {&maskPicture, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mask ? "black then white" : "no mask");
        WindOverlay o;
        o.Build({8, 8, trees.data()}, c.mask, 80, 20, 0.0f, 10);
        const std::vector<engine::Vertex>& quads = o.Opaque();
        ASSERT_EQ(quads.size(), 2 * c.quadsPerRow * 4);
        double area = 0.0;
        for (size_t i = 0; i < quads.size(); i += 4) {
            EXPECT_FLOAT_EQ(quads[i].y, quads[i + 1].y);
            EXPECT_FLOAT_EQ(quads[i + 2].y, quads[i + 3].y);
            EXPECT_FLOAT_EQ(quads[i].x, quads[i + 2].x);
            EXPECT_FLOAT_EQ(quads[i + 1].x, quads[i + 3].x);
            for (int k = 0; k < 4; ++k) EXPECT_FLOAT_EQ(quads[i + k].u, quads[i + k].x) << "the trees cover the view";
            area += (quads[i + 1].x - quads[i].x) * (quads[i + 2].y - quads[i].y);
        }
        EXPECT_NEAR(area, 1.0, 1e-5) << "the quads cover the view once";
    }
}

TEST(WindOverlay, NothingToDrawWithoutTreesOrView) {
    const std::vector<uint8_t> clear = Columns(std::vector<uint8_t>(8, 0), 8);
    WindOverlay o;
    o.Build({8, 8, clear.data()}, nullptr, 80, 80, 0.5f, 8);
    EXPECT_TRUE(o.Blended().empty() && o.Opaque().empty()) << "see-through trees";
    const std::vector<uint8_t> solid = Columns(std::vector<uint8_t>(8, 255), 8);
    o.Build({8, 8, solid.data()}, nullptr, 0, 80, 0.0f, 8);
    EXPECT_TRUE(o.Blended().empty() && o.Opaque().empty()) << "no view";
    o.Build({0, 0, nullptr}, nullptr, 80, 80, 0.0f, 8);
    EXPECT_TRUE(o.Blended().empty() && o.Opaque().empty()) << "no picture";
}

}  // namespace
