// Sprite pictures in a window run: the 1x set is the 2x set's first mip level (so either set draws
// the same frame), and a scene's pictures go once another scene is shown.
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/sdl/GlWindow.h"
#include "engine/render/SpriteCatalog.h"
#include "engine/render/Sprite.h"
#include "engine/render/gl/DecodedImage.h"
#include "engine/render/gl/ImageLoader.h"
#include "engine/render/gl/Texture.h"
#include "engine/render/gl/TextureCache.h"
#include "engine/scene/SceneLoader.h"
#include "tests/engine/render/RenderFixture.h"

namespace {


TEST(RenderArtSets, TheOneXPictureIsTheTwoXPicturesFirstMipLevel) {
    // An odd-sized picture (rows and columns are dropped the same way) and an even one.
    for (const char* name : {"Valvebash/background", "Startup/background"}) {
        SCOPED_TRACE(name);
        engine::DecodedImage full;
        engine::DecodedImage half;
        std::string error;
        ASSERT_TRUE(engine::DecodedImage::FromFile(engine::SpriteCatalog::PngPath(name), true, full, error)) << error;
        const std::string oneX = engine::SceneLoader::GeneratedPath("art-1x/" + std::string(name) + ".png");
        ASSERT_TRUE(engine::DecodedImage::FromFile(oneX, false, half, error)) << error;
        ASSERT_GT(full.levels.size(), 1u);
        EXPECT_EQ(half.width, full.width / 2);
        EXPECT_EQ(half.height, full.height / 2);
        EXPECT_TRUE(half.levels[0] == full.levels[1]);
    }
}

/// Window runs at the game's 540x960. Their pictures are held whole (not mostly plain rows,
/// which would be held as their details alone), so their bytes are their sizes.
class RenderSceneTextures : public render_tests::WindowRenderTest {
protected:
    static constexpr const char* kCamera =
        R"({"name": "Main Camera", "position": [0, 0, -10], "components": [{"type": "Camera"}]})";
    bool OpenWindowRun() { return WindowRenderTest::OpenWindowRun(540, 960); }
    /// A camera and one object, "Picture", drawing `sprite` at `scale`.
    static std::string CameraAndPicture(const std::string& sprite, const std::string& scale = "1") {
        return std::string(kCamera) + R"(, {"name": "Picture", "scale": [)" + scale + ", " + scale +
               R"(, 1], "components": [{"type": "Sprite", "sprite": ")" + sprite + R"("}]})";
    }
};

TEST_F(RenderSceneTextures, TheLastScenesPicturesGoAfterASwitch) {
    if (!OpenWindowRun()) GTEST_SKIP() << "no OpenGL ES 3.0 window: " << why_;
    auto scene = [](const char* sprite) { return CameraAndPicture(sprite); };
    ASSERT_TRUE(Load(scene("Logo/background")));
    Frames(3);
    DRAW_OR_SKIP();
    const size_t first = engine::Texture::BytesInUse();
    ASSERT_TRUE(Load(scene("Valvebash/windTrees")));  // a picture of the same size, also held whole
    Frames(3);
    DRAW_OR_SKIP();
    EXPECT_EQ(engine::Texture::BytesInUse(), first) << "the first scene's picture is still held";
    ASSERT_TRUE(Load(scene("Logo/background")));
    Frames(3);
    DRAW_OR_SKIP();
    EXPECT_EQ(engine::Texture::BytesInUse(), first) << "a picture dropped comes back when drawn again";
}

TEST_F(RenderSceneTextures, TheLastScenesPicturesGoBeforeTheNewScenesFirstFrameButNotWhatAKeptObjectShows) {
    if (!OpenWindowRun()) GTEST_SKIP() << "no OpenGL ES 3.0 window: " << why_;
    auto scene = [](const char* sprite) { return CameraAndPicture(sprite); };
    // A small picture kept across scenes, over the 540x960 one of each scene.
    ASSERT_TRUE(Load(scene("Logo/background") + R"(, {"name": "Kept", "scale": [0.2, 0.2, 1],
        "components": [{"type": "Sprite", "sprite": "Logo/tarvelo", "sortingOrder": 1}]})"));
    Frames(3);
    DRAW_OR_SKIP();
    World().FindObject("Kept")->KeepAcrossScenes();
    const size_t both = engine::Texture::BytesInUse();
    ASSERT_LT(engine::Texture::PeakBytes(), both + 540u * 960u * 4u / 2u);
    ASSERT_TRUE(Load(scene("Valvebash/windTrees")));  // a picture of the same size
    DRAW_OR_SKIP();                                    // the new scene's first frame
    EXPECT_EQ(engine::Texture::BytesInUse(), both) << "the old scene's picture went, the kept one stayed";
    EXPECT_LT(engine::Texture::PeakBytes(), both + 540u * 960u * 4u / 2u) << "the two 540x960 pictures were held at once";
    const engine::Texture* kept = World().FindObject("Kept")->FindComponent<engine::Sprite>()->DrawnTexture();
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->width, 500) << "the kept object's 1x picture";
    Frames(3);
    DRAW_OR_SKIP();
    EXPECT_EQ(engine::Texture::BytesInUse(), both) << "and so after the sweep that follows the first frame";
}

TEST_F(RenderSceneTextures, PicturesAlreadyUploadedAreNotDecodedAgainWhenASceneNamesThem) {
    if (!OpenWindowRun()) GTEST_SKIP() << "no OpenGL ES 3.0 window: " << why_;
    auto scene = [](std::vector<const char*> sprites) {
        std::string s = kCamera;
        for (const char* sprite : sprites) {
            s += std::string(R"(, {"name": ")") + sprite + R"(", "components": [{"type": "Sprite", "sprite": ")" + sprite + R"("}]})";
        }
        return s;
    };
    ASSERT_TRUE(Load(scene({"Logo/background"})));
    Frames(3);
    DRAW_OR_SKIP();
    const size_t first = engine::Texture::BytesInUse();
    engine::ImageLoader* loader = engine::ImageLoader::Listening();
    ASSERT_NE(loader, nullptr);
    // The same scene again (a restart), then one that shares its picture and adds another.
    ASSERT_TRUE(Load(scene({"Logo/background"})));
    EXPECT_FALSE(loader->IsQueued("Logo/background"));
    Frames(3);
    DRAW_OR_SKIP();
    EXPECT_EQ(engine::Texture::BytesInUse(), first) << "the picture is kept through the restart";
    ASSERT_TRUE(Load(scene({"Logo/background", "Valvebash/windTrees"})));
    EXPECT_FALSE(loader->IsQueued("Logo/background"));
    EXPECT_TRUE(loader->IsQueued("Valvebash/windTrees"));
    Frames(3);
    DRAW_OR_SKIP();
    EXPECT_EQ(engine::Texture::BytesInUse(), first + 540 * 960 * 4) << "both pictures are drawn (each 540x960)";
    EXPECT_FALSE(loader->IsQueued("Valvebash/windTrees")) << "taken when drawn";
}

TEST_F(RenderSceneTextures, APictureDrawnLargerTakesTheTwoXPictureWithLevelsOnlyIfItWasDrawnSmaller) {
    engine::WindowOptions options;
    options.width = 540;
    options.height = 960;
    options.preferOffscreenDriver = true;
    if (!window_.Open(options, why_)) GTEST_SKIP() << "no OpenGL ES 3.0 window: " << why_;
    engine::EngineConfig config;
    config.headless = false;
    auto scene = [](const std::string& scale) { return CameraAndPicture("Logo/background", scale); };
    // The 1x picture fills the view at scale 1; at scale 2 each of its texels covers 2 view pixels.
    const size_t twoX = 1080u * 1920u * 4u;
    struct Case {
        std::vector<std::string> scales;  // one scene each, in turn
        bool levels;
    };
    for (const Case& c : {Case{{"1", "2"}, false}, Case{{"0.25", "2"}, true}}) {
        SCOPED_TRACE(c.scales.front());
        Restart(config);
        // What a test before this one in the same process left counted is not this run's.
        const size_t before = engine::Texture::BytesInUse();
        for (const std::string& scale : c.scales) {
            ASSERT_TRUE(Load(scene(scale)));
            Frames(3);
            DRAW_OR_SKIP();
        }
        const size_t held = engine::Texture::BytesInUse() - before;
        EXPECT_GE(held, twoX);
        if (c.levels) {
            EXPECT_GT(held, twoX + twoX / 4) << "a picture drawn smaller before lost its levels";
        } else {
            EXPECT_LT(held, twoX + twoX / 4) << "the 2x picture was given levels it does not need";
        }
    }
}

TEST_F(RenderSceneTextures, APicturesLevelsFromItsTexelsAreTheFilesLevels) {
    engine::WindowOptions options;
    options.width = 64;
    options.height = 64;
    options.visible = false;
    options.preferOffscreenDriver = true;
    if (!window_.Open(options, why_)) GTEST_SKIP() << "no OpenGL ES 3.0 window: " << why_;
    // Odd sizes and see-through texels: rows are not padded, nor colours under a clear alpha lost.
    for (const char* name : {"Valvebash/background", "MainMenu/cardValvebash", "UI/HUD/soundOnButton"}) {
        SCOPED_TRACE(name);
        engine::DecodedImage file;
        std::string error;
        ASSERT_TRUE(engine::DecodedImage::FromFile(engine::SpriteCatalog::PngPath(name), true, file, error)) << error;
        engine::DecodedImage upload;
        ASSERT_TRUE(engine::DecodedImage::FromFile(engine::SpriteCatalog::PngPath(name), false, upload, error)) << error;
        engine::Texture texture;
        ASSERT_TRUE(engine::Texture::Upload(std::move(upload), texture));
        engine::DecodedImage back;
        const bool read = engine::TextureCache::ReadBack(texture, back);
        engine::Texture::Destroy(texture);
        ASSERT_TRUE(read);
        engine::DecodedImage::AddLevels(back);
        EXPECT_EQ(back.width, file.width);
        EXPECT_EQ(back.height, file.height);
        EXPECT_TRUE(back.levels == file.levels);
    }
}

TEST_F(RenderSceneTextures, APictureZoomingInSwapsInItsTwoXPictureFilledAheadAsTheFileGivesIt) {
    if (!OpenWindowRun()) GTEST_SKIP() << "no OpenGL ES 3.0 window: " << why_;
    const char* name = "UI/Transition/Default/transitionFigure";  // 600x600, 1200x1200 at 2x
    float scale = 1.13f;
    ASSERT_TRUE(Load(CameraAndPicture(name, std::to_string(scale))));
    DRAW_OR_SKIP();
    engine::Object* picture = World().FindObject("Picture");
    ASSERT_TRUE(picture);
    const engine::Sprite* sprite = picture->FindComponent<engine::Sprite>();
    ASSERT_TRUE(sprite && sprite->DrawnTexture());
    ASSERT_EQ(sprite->DrawnTexture()->width, 600);
    const unsigned oneX = sprite->DrawnTexture()->id;
    const size_t before = engine::Texture::BytesInUse();
    engine::ImageLoader* loader = engine::ImageLoader::Listening();
    ASSERT_NE(loader, nullptr);
    auto grow = [&] {
        scale *= 1.03f;
        picture->SetLocalScale({scale, scale, 1.0f});
        return Draw();
    };
    // Growing 3 % a frame past 1.12 view pixels a texel: a zoom, its 2x picture decoded ahead.
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(grow());
    for (int tries = 0; tries < 5000 && !loader->IsStreamingAhead(name); ++tries) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(loader->IsStreamingAhead(name)) << "its 2x picture was not decoded ahead";
    ASSERT_TRUE(grow());
    // The texture its rows go into is counted from when it is made (1200x1200 with no levels).
    EXPECT_EQ(engine::Texture::BytesInUse() - before, 1200u * 1200u * 4u) << "the texture filled ahead is not counted";
    // Past 1.41 view pixels a 1x texel it is drawn from the 2x picture; at 1.6, 0.8 a 2x texel,
    // so that picture needs no levels.
    while (scale * 1.03f < 1.41f) ASSERT_TRUE(grow());
    scale = 1.6f / 1.03f;
    ASSERT_TRUE(grow());
    const engine::Texture* twoX = sprite->DrawnTexture();
    ASSERT_TRUE(twoX);
    EXPECT_EQ(twoX->width, 1200);
    EXPECT_NE(twoX->id, oneX) << "not the texture its rows went into";
    ASSERT_TRUE(grow());
    EXPECT_EQ(engine::Texture::BytesInUse() - before, 1200u * 1200u * 4u - 600u * 600u * 4u) << "the 1x texture is still held";
    engine::DecodedImage file;
    std::string error;
    ASSERT_TRUE(engine::DecodedImage::FromFile(engine::SpriteCatalog::PngPath(name), false, file, error)) << error;
    engine::DecodedImage back;
    ASSERT_TRUE(engine::TextureCache::ReadBack(*twoX, back));
    EXPECT_TRUE(back.levels[0] == file.levels[0]) << "its texels are not the file's";
    EXPECT_EQ(twoX->opaque, file.opaque);
}

}  // namespace

namespace {

/// Collects streamed rows into levels laid out as DecodedImage's.
struct CollectedRows : engine::DecodedImage::Rows {
    std::vector<std::vector<uint8_t>> levels;
    std::vector<int> widths;
    std::vector<int> lastRow;  // each level's rows must come from the top down
    bool inOrder = true;
    int width = 0;
    int height = 0;
    void Begin(int w, int h, int n) override {
        width = w;
        height = h;
        for (int level = 0; level < n; ++level) {
            levels.emplace_back(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, 0);
            widths.push_back(w);
            lastRow.push_back(h);
            w = w > 1 ? w / 2 : 1;
            h = h > 1 ? h / 2 : 1;
        }
    }
    void Row(int level, int y, const uint8_t* rgba) override {
        const auto l = static_cast<size_t>(level);
        inOrder = inOrder && y < lastRow[l];
        lastRow[l] = y;
        const size_t row = static_cast<size_t>(widths[l]) * 4;
        std::copy(rgba, rgba + row, levels[l].begin() + static_cast<std::ptrdiff_t>(row * static_cast<size_t>(y)));
    }
};

// A picture read a band of rows at a time is, level for level, the picture SDL_image decodes
// whole with its levels made after: even and odd sizes (rows and columns dropped), a bar one
// texel across, see-through, opaque and plain white pictures, the 1x and the 2x sets (RGBA and RGB).
TEST(RenderStreamedPictures, GiveTheRowsAndLevelsAndCoverageOfTheWholeDecode) {
    for (const char* name : {"Valvebash/background", "Valvebash/fuelLevel", "UI/Transition/Default/transitionFigure",
                             "Valvebash/droplet", "MainMenu/background", "Common/white"}) {
        for (const std::string& path : {engine::SpriteCatalog::PngPath(name), engine::SpriteCatalog::TexturePath(name)}) {
            SCOPED_TRACE(path);
            engine::DecodedImage whole;
            std::string error;
            SDL_Surface* surface = IMG_Load(path.c_str());
            ASSERT_NE(surface, nullptr) << IMG_GetError();
            ASSERT_TRUE(engine::DecodedImage::FromSurface(surface, true, whole));
            SDL_FreeSurface(surface);
            engine::DecodedImage read;
            ASSERT_TRUE(engine::DecodedImage::FromFile(path, true, read, error)) << error;
            EXPECT_TRUE(read.levels == whole.levels) << "as FromFile reads it";
            EXPECT_EQ(read.white, whole.white);
            EXPECT_EQ(read.plain != nullptr, whole.plain != nullptr);
            EXPECT_EQ(whole.white, std::string(name) == "Common/white");
            CollectedRows rows;
            bool opaque = !whole.opaque;
            bool white = !whole.white;
            engine::AlphaCoverage coverage;
            ASSERT_TRUE(engine::DecodedImage::StreamFile(path, true, rows, opaque, coverage, error, nullptr, &white)) << error;
            EXPECT_EQ(white, whole.white);
            EXPECT_TRUE(rows.inOrder);
            EXPECT_EQ(rows.width, whole.width);
            EXPECT_EQ(rows.height, whole.height);
            ASSERT_EQ(rows.levels.size(), whole.levels.size());
            for (size_t l = 0; l < whole.levels.size(); ++l) EXPECT_TRUE(rows.levels[l] == whole.levels[l]) << "level " << l;
            EXPECT_EQ(opaque, whole.opaque);
            EXPECT_EQ(coverage.visible, whole.coverage.visible);
            EXPECT_EQ(coverage.solid, whole.coverage.solid);
        }
    }
    // A file that is not a PNG does not stream and says nothing (FromFile reads it or says why).
    const std::string bad = testing_support::TempDir("streamed") + "/bad.png";
    std::ofstream(bad) << "not a picture";
    CollectedRows rows;
    bool opaque = false;
    engine::AlphaCoverage coverage;
    std::string error;
    EXPECT_FALSE(engine::DecodedImage::StreamFile(bad, true, rows, opaque, coverage, error));
    EXPECT_TRUE(error.empty()) << error;
    EXPECT_TRUE(rows.levels.empty());
}

}  // namespace
