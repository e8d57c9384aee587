// Opaque pictures that are mostly one colour along each row (backdrops): found as they are
// decoded, and drawn as bands of vertex colours with only their details sampled, to within a
// level of what sampling the whole picture draws.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "engine/render/Screenshot.h"
#include "engine/render/gl/DecodedImage.h"
#include "engine/render/gl/PlainRows.h"
#include "engine/render/gl/RenderDevice.h"
#include "engine/render/gl/RenderTarget.h"
#include "tests/engine/render/RenderFixture.h"

namespace {

using engine::PlainRows;
using engine::TexelRect;
using engine::Vertex;
using PlainRowsDrawn = render_tests::OwnDeviceTest;
using PlainRowsScene = render_tests::WindowRenderTest;

/// A w x h picture, bottom row first: a vertical gradient from `bottom` to `top` (RGB), with
/// squares of another colour (details) and, if asked, one texel not quite opaque.
struct Picture {
    int width = 128;
    int height = 256;
    uint32_t bottom = 0x3fa7c9;
    uint32_t top = 0x2b86ab;
    std::vector<TexelRect> dots{};
    bool seeThrough = false;
    bool noise = false;

    std::vector<uint8_t> Texels() const {
        std::vector<uint8_t> px(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
        for (int y = 0; y < height; ++y) {
            const float t = static_cast<float>(y) / static_cast<float>(height - 1);
            for (int x = 0; x < width; ++x) {
                uint8_t* p = &px[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
                for (int c = 0; c < 3; ++c) {
                    const float a = static_cast<float>((bottom >> (16 - 8 * c)) & 0xff);
                    const float b = static_cast<float>((top >> (16 - 8 * c)) & 0xff);
                    p[c] = static_cast<uint8_t>(std::lround(a + (b - a) * t));
                }
                if (noise) p[0] = static_cast<uint8_t>((x * 37 + y * 11) & 0xff);
                p[3] = 255;
                for (const TexelRect& d : dots) {
                    if (x >= d.x0 && x < d.x1 && y >= d.y0 && y < d.y1) {
                        p[0] = 250;
                        p[1] = 240;
                        p[2] = 20;
                    }
                }
            }
        }
        if (seeThrough) px[3] = 254;
        return px;
    }
    std::shared_ptr<const PlainRows> Analyse() const {
        const std::vector<uint8_t> px = Texels();
        PlainRows::Builder b;
        b.Begin(width, height);
        for (int y = 0; y < height; ++y) b.Row(y, &px[static_cast<size_t>(y) * static_cast<size_t>(width) * 4]);
        return b.Finish();
    }
};

int Channel(uint32_t rgba, int c) { return static_cast<int>((rgba >> (8 * c)) & 0xffu); }

TEST(PlainRowsTest, FindsTheBandsAndTheBlocksAroundEachDetail) {
    struct Case {
        const char* what;
        Picture picture;
        bool plain;
        std::vector<TexelRect> details;
    };
    auto dots = [](std::vector<TexelRect> d) {
        Picture p;
        p.dots = std::move(d);
        return p;
    };
    Picture seeThrough;
    seeThrough.seeThrough = true;
    Picture small;
    small.width = small.height = 32;
    Picture noise;
    noise.noise = true;
    const std::vector<Case> cases = {
        {"a gradient alone", Picture{}, true, {}},
        {"a dot inside a block: that block", dots({{20, 40, 23, 43}}), true, {{16, 32, 32, 48}}},
        // The ring: a block's neighbour reads the dot's texel when sampling next to it.
        {"a dot on a block's right edge: the block beside it too", dots({{31, 40, 32, 41}}), true, {{16, 32, 48, 48}}},
        {"a dot on a block's top row: the block above too", dots({{20, 47, 21, 48}}), true, {{16, 32, 32, 64}}},
        {"two dots far apart: two details", dots({{2, 2, 4, 4}, {100, 200, 102, 202}}), true,
         {{0, 0, 16, 16}, {96, 192, 112, 208}}},
        {"one texel not opaque: not plain", seeThrough, false, {}},
        {"too small to be worth it", small, false, {}},
        {"mostly details: drawn as any picture", noise, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto plain = c.picture.Analyse();
        ASSERT_EQ(plain != nullptr, c.plain);
        if (!plain) continue;
        EXPECT_EQ(plain->Details(), c.details);
        // The bands give every row its colour within the tolerance, and a gradient needs few.
        const std::vector<uint8_t> px = c.picture.Texels();
        const auto& knots = plain->Knots();
        EXPECT_LE(knots.size(), 4u);
        for (int y = 0; y < c.picture.height; ++y) {
            const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(c.picture.height);
            const auto it = std::upper_bound(knots.begin(), knots.end(), v,
                                             [](float x, const PlainRows::Knot& k) { return x < k.v; });
            const auto& below = it == knots.begin() ? *it : *(it - 1);
            const auto& above = it == knots.end() ? *(it - 1) : *it;
            const float t = above.v > below.v ? (v - below.v) / (above.v - below.v) : 0.0f;
            // A texel column away from every dot.
            const uint8_t* p = &px[(static_cast<size_t>(y) * static_cast<size_t>(c.picture.width) + 60) * 4];
            for (int ch = 0; ch < 3; ++ch) {
                const float band = Channel(below.rgba, ch) + (Channel(above.rgba, ch) - Channel(below.rgba, ch)) * t;
                EXPECT_NEAR(band, p[ch], PlainRows::kTolerance + 1e-3f) << "row " << y << " channel " << ch;
            }
        }
    }
}

TEST(PlainRowsTest, CutsAQuadIntoBandsAndDetailsWhereTheyLie) {
    Picture picture;
    picture.dots = {{20, 40, 23, 43}};
    const auto plain = picture.Analyse();
    ASSERT_TRUE(plain);
    std::vector<Vertex> bands;
    std::vector<Vertex> details;
    // The picture over x 0..128, y 0..256, mirrored across: u runs right to left.
    const Vertex quad[4] = {{0, 0, 1, 0}, {128, 0, 0, 0}, {0, 256, 1, 1}, {128, 256, 0, 1}};
    ASSERT_TRUE(plain->Cut(quad, {}, bands, details));
    ASSERT_EQ(details.size(), 4u);
    // Texels 16..32 across, 32..48 up: mirrored, x 96..112.
    EXPECT_FLOAT_EQ(std::min(details[0].x, details[1].x), 96.0f);
    EXPECT_FLOAT_EQ(std::max(details[0].x, details[1].x), 112.0f);
    EXPECT_FLOAT_EQ(details[0].y, 32.0f);
    EXPECT_FLOAT_EQ(details[2].y, 48.0f);
    // The bands cover the quad from bottom to top without a gap, at its full width.
    ASSERT_FALSE(bands.empty());
    float y = 0.0f;
    for (size_t i = 0; i < bands.size(); i += 4) {
        EXPECT_FLOAT_EQ(bands[i].y, y);
        EXPECT_FLOAT_EQ(bands[i].x, 0.0f);
        EXPECT_FLOAT_EQ(bands[i + 1].x, 128.0f);
        y = bands[i + 2].y;
    }
    EXPECT_FLOAT_EQ(y, 256.0f);
    // What lies wholly outside the box is left out: the detail, and the bands below 100.
    ASSERT_TRUE(plain->Cut(quad, {0, 128, 100, 300}, bands, details));
    EXPECT_TRUE(details.empty());
    for (size_t i = 0; i < bands.size(); i += 4) EXPECT_GT(bands[i + 2].y, 100.0f);
    // Quads it cannot cut: turned, or of more than one colour.
    const Vertex turned[4] = {{0, 0, 0, 0}, {128, 10, 1, 0}, {-10, 256, 0, 1}, {118, 266, 1, 1}};
    EXPECT_FALSE(plain->Cut(turned, {}, bands, details));
    Vertex shaded[4] = {quad[0], quad[1], quad[2], quad[3]};
    shaded[3].rgba = 0xff0000ffu;
    EXPECT_FALSE(plain->Cut(shaded, {}, bands, details));
}

TEST(PlainRowsTest, TheAtlasHoldsEachDetailWithTheTexelsAroundIt) {
    // Details inside, across two blocks, at a corner and along the top edge: their rings reach
    // past the picture's edges there, where they repeat the edge texels.
    Picture picture;
    picture.dots = {{20, 40, 23, 43}, {31, 100, 40, 104}, {0, 0, 2, 2}, {90, 250, 128, 256}};
    const auto plain = picture.Analyse();
    ASSERT_TRUE(plain);
    EXPECT_TRUE(plain->Compact());
    const std::vector<uint8_t> px = picture.Texels();
    std::vector<uint8_t> atlas;
    plain->FillAtlas(px.data(), atlas);
    const int aw = plain->AtlasWidth();
    ASSERT_EQ(atlas.size(), static_cast<size_t>(aw) * static_cast<size_t>(plain->AtlasHeight()) * 4);
    ASSERT_EQ(plain->AtlasPlaces().size(), plain->Details().size());
    for (size_t i = 0; i < plain->Details().size(); ++i) {
        const TexelRect& d = plain->Details()[i];
        const auto& at = plain->AtlasPlaces()[i];
        for (int y = d.y0 - 1; y <= d.y1; ++y) {
            for (int x = d.x0 - 1; x <= d.x1; ++x) {
                const int sx = std::clamp(x, 0, picture.width - 1);
                const int sy = std::clamp(y, 0, picture.height - 1);
                const uint8_t* want = &px[(static_cast<size_t>(sy) * static_cast<size_t>(picture.width) + static_cast<size_t>(sx)) * 4];
                const uint8_t* got = &atlas[(static_cast<size_t>(at.y + y - d.y0) * static_cast<size_t>(aw) +
                                             static_cast<size_t>(at.x + x - d.x0)) * 4];
                ASSERT_TRUE(std::equal(want, want + 4, got)) << "detail " << i << " texel " << x << "," << y;
            }
        }
    }
    // Rings never overlap: each detail's ring lies inside the atlas, clear of the others'.
    for (size_t i = 0; i < plain->Details().size(); ++i) {
        const TexelRect& a = plain->Details()[i];
        const auto& pa = plain->AtlasPlaces()[i];
        const TexelRect ra{pa.x - 1, pa.y - 1, pa.x + a.Width() + 1, pa.y + a.Height() + 1};
        EXPECT_GE(ra.x0, 0);
        EXPECT_GE(ra.y0, 0);
        EXPECT_LE(ra.x1, aw);
        EXPECT_LE(ra.y1, plain->AtlasHeight());
        for (size_t j = i + 1; j < plain->Details().size(); ++j) {
            const TexelRect& b = plain->Details()[j];
            const auto& pb = plain->AtlasPlaces()[j];
            const TexelRect rb{pb.x - 1, pb.y - 1, pb.x + b.Width() + 1, pb.y + b.Height() + 1};
            EXPECT_TRUE(ra.x1 <= rb.x0 || rb.x1 <= ra.x0 || ra.y1 <= rb.y0 || rb.y1 <= ra.y0) << i << " and " << j;
        }
    }
}

/// A picture drawn by the device into an offscreen image, as bands and details and as a
/// whole sampled texture: the same to within a level at every pixel.
TEST_F(PlainRowsDrawn, AsItsSampledTextureToALevel) {
    engine::RenderDevice& device = device_;
    std::string error;
    Picture picture;
    // Details inside blocks, across blocks, at the picture's corner, and just past a block's edges
    // (the block before reads them when sampling next to them).
    picture.dots = {{20, 40, 23, 43}, {31, 100, 40, 104}, {90, 250, 128, 256}, {32, 150, 33, 151}, {60, 176, 61, 177}};
    std::vector<uint8_t> px = picture.Texels();
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(px.data(), picture.width, picture.height, 32,
                                                              picture.width * 4, SDL_PIXELFORMAT_RGBA32);
    ASSERT_TRUE(surface);
    engine::DecodedImage image;
    ASSERT_TRUE(engine::DecodedImage::FromSurface(surface, false, image));
    SDL_FreeSurface(surface);
    ASSERT_TRUE(image.plain) << "found as it is decoded";
    engine::Texture banded;
    ASSERT_TRUE(engine::Texture::Upload(image, banded));
    engine::Texture sampled = banded;
    sampled.plain.reset();
    // Held as its details alone: uploaded so, and streamed from its file and packed on the GPU.
    engine::DecodedImage again = image;
    engine::Texture packed;
    ASSERT_TRUE(engine::Texture::Upload(std::move(again), packed, true));
    EXPECT_TRUE(packed.atlas);
    EXPECT_LE(packed.Bytes() * 2, banded.Bytes());
    const std::string dir = testing_support::TempDir("plainrows");
    const std::string file = dir + "/picture.png";
    {
        // The same surface as above: the file holds the picture the texture was made from.
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(px.data(), picture.width, picture.height, 32, picture.width * 4,
                                                            SDL_PIXELFORMAT_RGBA32);
        ASSERT_TRUE(s);
        ASSERT_EQ(IMG_SavePNG(s, file.c_str()), 0) << IMG_GetError();
        SDL_FreeSurface(s);
    }
    engine::Texture streamed;
    ASSERT_TRUE(engine::Texture::UploadFile(file, false, streamed, error, true)) << error;
    EXPECT_TRUE(streamed.atlas);
    EXPECT_EQ(streamed.Bytes(), packed.Bytes());

    constexpr int kW = 200;
    constexpr int kH = 300;
    engine::RenderTarget& target = device.Target(0);
    ASSERT_TRUE(target.Resize(kW, kH));
    device.SetFrame(0.0f, kW, kH);
    const struct {
        const char* what;
        Vertex quad[4];
        uint32_t tint;
    } cases[] = {
        {"pixel for pixel", {{10, 20, 0, 0}, {138, 20, 1, 0}, {10, 276, 0, 1}, {138, 276, 1, 1}}, 0xffffffffu},
        {"larger, reaching past the view", {{-50, -100, 0, 0}, {250, -100, 1, 0}, {-50, 500, 0, 1}, {250, 500, 1, 1}},
         0xffffffffu},
        {"smaller and flipped", {{150, 200, 0, 1}, {30, 200, 1, 1}, {150, 10, 0, 0}, {30, 10, 1, 0}}, 0xffffffffu},
        {"a part of it, tinted", {{0, 0, 0.1f, 0.2f}, {200, 0, 0.6f, 0.2f}, {0, 300, 0.1f, 0.9f}, {200, 300, 0.6f, 0.9f}},
         0xffc0e0ffu},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Vertex quad[4];
        for (int i = 0; i < 4; ++i) {
            quad[i] = c.quad[i];
            quad[i].rgba = c.tint;
        }
        const engine::Texture* ways[] = {&sampled, &banded, &packed, &streamed};
        std::vector<uint8_t> drawn[4];
        int quads[4] = {0, 0, 0, 0};
        for (int i = 0; i < 4; ++i) {
            target.Bind();
            glClearColor(0, 0, 0, 1);
            glClear(GL_COLOR_BUFFER_BIT);
            const int before = device.Quads();
            device.Begin(engine::Matrix4::Ortho(0, kW, 0, kH));
            device.AddQuad(*ways[i], device.DefaultMaterial(), quad);
            device.Flush();
            quads[i] = device.Quads() - before;
            engine::Screenshot::Read(target, drawn[i]);
        }
        EXPECT_EQ(quads[0], 1);
        const char* names[] = {"", "bands over the whole texture", "bands and the uploaded atlas", "bands and the streamed atlas"};
        for (int w = 1; w < 4; ++w) {
            SCOPED_TRACE(names[w]);
            EXPECT_GT(quads[w], 1) << "cut into bands and details";
            int worst = 0;
            size_t differing = 0;
            for (size_t i = 0; i < drawn[0].size(); ++i) {
                const int d = std::abs(static_cast<int>(drawn[w][i]) - static_cast<int>(drawn[0][i]));
                worst = std::max(worst, d);
                differing += d > 0 ? 1 : 0;
            }
            EXPECT_LE(worst, c.tint == 0xffffffffu ? 1 : 2) << differing << " bytes differ";
        }
    }
    engine::Texture::Destroy(banded);
    engine::Texture::Destroy(packed);
    engine::Texture::Destroy(streamed);
    std::filesystem::remove_all(dir);
}

/// A backdrop held as its details alone is decoded whole the first time a draw samples all of
/// it (here, a tint that makes it see-through), and stays whole.
TEST_F(PlainRowsScene, ABackdropHeldAsItsDetailsIsDecodedWholeForADrawThatSamplesAllOfIt) {
    if (!OpenWindowRun(540, 960)) GTEST_SKIP() << "no OpenGL ES 3.0 window: " << why_;
    ASSERT_TRUE(Load(R"({"name": "Main Camera", "position": [0, 0, -10],
                         "components": [{"type": "Camera", "backgroundColor": [0, 0, 0, 1]}]},
                        {"name": "Backdrop", "components": [{"type": "Sprite", "sprite": "Startup/background"}]})"));
    Frames(3);
    DRAW_OR_SKIP();
    const size_t packed = engine::Texture::BytesInUse();
    const std::vector<uint8_t> opaque = pixels_;
    auto* sprite = World().FindPath("Backdrop")->FindComponent<engine::Sprite>();
    auto worst = [&] {
        int w = 0;
        for (size_t i = 0; i < opaque.size(); ++i) w = std::max(w, std::abs(static_cast<int>(opaque[i]) - static_cast<int>(pixels_[i])));
        return w;
    };
    // 254/255 of the picture over black: within two levels of the opaque picture everywhere.
    sprite->color = {1, 1, 1, 254.0f / 255.0f};
    Frames(1);
    DRAW_OR_SKIP();
    EXPECT_GE(engine::Texture::BytesInUse(), packed + 540u * 960u * 4u / 2u) << "the whole 540x960 picture is held";
    EXPECT_LE(worst(), 2);
    // Opaque again: drawn as bands over the whole picture it keeps.
    const size_t whole = engine::Texture::BytesInUse();
    sprite->color = {1, 1, 1, 1};
    Frames(1);
    DRAW_OR_SKIP();
    EXPECT_EQ(engine::Texture::BytesInUse(), whole);
    EXPECT_LE(worst(), 1);
}

}  // namespace
