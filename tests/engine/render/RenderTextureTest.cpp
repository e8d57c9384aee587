// Sprite pictures in a window run: the 1x set is the 2x set's first mip level (so either set draws
// the same frame), and a scene's pictures go once another scene is shown.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/sdl/GlWindow.h"
#include "engine/render/SpriteCatalog.h"
#include "engine/render/gl/DecodedImage.h"
#include "engine/render/gl/Texture.h"
#include "engine/render/gl/TextureCache.h"
#include "engine/scene/SceneLoader.h"
#include "tests/engine/render/RenderFixture.h"

namespace {

using render_tests::RenderTest;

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

class RenderSceneTextures : public RenderTest {
protected:
    void TearDown() override {
        RenderTest::TearDown();
        window_.Close();
    }
    engine::GlWindow window_;
};

TEST_F(RenderSceneTextures, TheLastScenesPicturesGoAfterASwitch) {
    engine::WindowOptions options;
    options.width = 540;
    options.height = 960;
    options.preferOffscreenDriver = true;
    if (!window_.Open(options, why_)) GTEST_SKIP() << "no OpenGL ES 3.0 window: " << why_;
    engine::EngineConfig config;
    config.headless = false;
    Restart(config);
    auto scene = [](const char* sprite) {
        return std::string(R"({"name": "Main Camera", "position": [0, 0, -10], "components": [{"type": "Camera"}]},
                              {"name": "Picture", "components": [{"type": "Sprite", "sprite": ")") +
               sprite + R"("}]})";
    };
    ASSERT_TRUE(Load(scene("Startup/background")));
    Frames(3);
    DRAW_OR_SKIP();
    const size_t first = engine::Texture::BytesInUse();
    ASSERT_TRUE(Load(scene("MainMenu/background")));  // a picture of the same size
    Frames(3);
    DRAW_OR_SKIP();
    EXPECT_EQ(engine::Texture::BytesInUse(), first) << "the first scene's picture is still held";
    ASSERT_TRUE(Load(scene("Startup/background")));
    Frames(3);
    DRAW_OR_SKIP();
    EXPECT_EQ(engine::Texture::BytesInUse(), first) << "a picture dropped comes back when drawn again";
}

TEST_F(RenderSceneTextures, APictureDrawnLargerTakesTheTwoXPictureWithLevelsOnlyIfItWasDrawnSmaller) {
    engine::WindowOptions options;
    options.width = 540;
    options.height = 960;
    options.preferOffscreenDriver = true;
    if (!window_.Open(options, why_)) GTEST_SKIP() << "no OpenGL ES 3.0 window: " << why_;
    engine::EngineConfig config;
    config.headless = false;
    auto scene = [](const std::string& scale) {
        return R"({"name": "Main Camera", "position": [0, 0, -10], "components": [{"type": "Camera"}]},
                  {"name": "Picture", "scale": [)" +
               scale + ", " + scale + R"(, 1], "components": [{"type": "Sprite", "sprite": "Startup/background"}]})";
    };
    // The 1x picture fills the view at scale 1; at scale 2 each of its texels covers 2 view pixels.
    const size_t twoX = 1080u * 1920u * 4u;
    struct Case {
        std::vector<std::string> scales;  // one scene each, in turn
        bool levels;
    };
    for (const Case& c : {Case{{"1", "2"}, false}, Case{{"0.25", "2"}, true}}) {
        SCOPED_TRACE(c.scales.front());
        Restart(config);
        for (const std::string& scale : c.scales) {
            ASSERT_TRUE(Load(scene(scale)));
            Frames(3);
            DRAW_OR_SKIP();
        }
        const size_t held = engine::Texture::BytesInUse();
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

}  // namespace
