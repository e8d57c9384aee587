// The world drawn offscreen: sprites at their picture's size and the object's scale, in
// sorting order, tinted, lines, full-screen passes and the letterbox bars of a screenshot.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include "engine/render/Sprite.h"
#include "tests/engine/render/RenderFixture.h"

namespace {

using engine::Color;
using render_tests::RenderTest;

// Demo/white is 16 px: 0.08 units; a scale of 12.5 makes it one unit square.
constexpr const char* kCamera = R"(
  {"name": "Main Camera", "position": [0, 0, -10],
   "components": [{"type": "Camera", "orthographicSize": 5, "backgroundColor": [0, 0, 0, 1]}]})";

TEST_F(RenderTest, SpritesAndLinesLandWhereTheCameraSeesThem) {
    Asset("Blue", R"({"type": "Material", "color": [0, 0, 1, 1]})");
    // The squares are one unit wide: Red spans x 0.5 to 1.5 and y 1.5 to 2.5, Green starts at x
    // 1.1, and Behind reaches up to y 2.9. Corner's pivot puts its lower left at (-2, -3), so it
    // covers -2 to -1 and -3 to -2. The line is 0.5 wide around y 4, so it ends at 4.25.
    ASSERT_TRUE(Load(std::string(kCamera) + R"(,
      {"name": "Red", "position": [1, 2, 0], "scale": [12.5, 12.5, 1],
       "components": [{"type": "Sprite", "sprite": "Demo/white", "color": [1, 0, 0, 1]}]},
      {"name": "Green", "position": [1.6, 2, 0], "scale": [12.5, 12.5, 1],
       "components": [{"type": "Sprite", "sprite": "Demo/white", "color": [0, 1, 0, 1], "sortingOrder": 1}]},
      {"name": "Behind", "position": [1, 2.4, 0], "scale": [12.5, 12.5, 1],
       "components": [{"type": "Sprite", "sprite": "Demo/white", "color": [1, 1, 1, 1], "sortingLayer": -1,
                       "sortingOrder": 9}]},
      {"name": "Corner", "position": [-2, -3, 0], "scale": [12.5, 12.5, 1],
       "components": [{"type": "Sprite", "sprite": "Demo/white", "pivot": [0, 0], "material": "Blue"}]},
      {"name": "Rope", "components": [{"type": "Line", "color": [1, 1, 0, 1], "widthMultiplier": 0.5,
                                       "points": [[-2, 4], [2, 4]]}]},
      {"name": "Hidden", "position": [0, -1, 0], "scale": [12.5, 12.5, 1], "on": false,
       "components": [{"type": "Sprite", "sprite": "Demo/white"}]})"));
    Frames(1);
    DRAW_OR_SKIP();
    EXPECT_EQ(width_, 540);
    EXPECT_EQ(height_, 960);
    // Each point lies where just one rule decides the colour. At (1, 2.3), for instance, Red and
    // Behind overlap and Green has not begun; Behind has the higher sorting order, 9, but its
    // layer of -1 is compared first.
    const struct {
        engine::Vec3 at;
        Color expected;
        const char* what;
    } cases[] = {
        {{0.7f, 2.0f, 0}, {1, 0, 0}, "red where only red is"},
        {{1.3f, 2.0f, 0}, {0, 1, 0}, "green over red: higher sorting order"},
        {{1.0f, 2.3f, 0}, {1, 0, 0}, "red over white: white's sorting layer is lower"},
        {{1.0f, 2.8f, 0}, {1, 1, 1}, "white where nothing covers it"},
        {{-1.5f, -2.5f, 0}, {0, 0, 1}, "the material's colour, pivot at the bottom-left"},
        {{-2.5f, -3.5f, 0}, {0, 0, 0}, "nothing left of and below a bottom-left pivot"},
        {{0.0f, 4.0f, 0}, {1, 1, 0}, "the line"},
        {{0.0f, 4.4f, 0}, {0, 0, 0}, "outside the line's width"},
        {{0.0f, -1.0f, 0}, {0, 0, 0}, "an inactive sprite is not drawn"},
        {{-2.0f, 0.0f, 0}, {0, 0, 0}, "the camera's background"},
    };
    for (const auto& c : cases) {
        const Color got = PixelAt(c.at);
        EXPECT_TRUE(Near(got, c.expected)) << c.what << ": got " << Text(got);
    }

    // Hiding a sprite by code and moving the camera show at the next frame.
    World().FindPath("Green")->FindComponent<engine::Sprite>()->SetEnabled(false);
    // The height of 10 units fills 960 pixels, so one unit is 96 pixels and this move shifts the
    // picture 96 pixels to the left.
    World().FindPath("Main Camera")->SetPosition({1, 0, -10});
    Frames(1);
    DRAW_OR_SKIP();
    // The same world point was green before. Now it shows the red beneath, and PixelAt has to
    // follow the moved camera to find it.
    EXPECT_TRUE(Near(PixelAt({1.3f, 2.0f, 0}), {1, 0, 0})) << Text(PixelAt({1.3f, 2.0f, 0}));
    // Read by pixel rather than by world point, so the camera's move is checked on its own: 192
    // pixels above the centre is two units, Red's height, and pixel rows count from the bottom.
    EXPECT_TRUE(Near(Pixel(270, 960 / 2 + 192), {1, 0, 0})) << "the red square is now at the view's centre column";
}

TEST_F(RenderTest, SpritesOfOneTextureAreDrawnTogether) {
    std::string objects = kCamera;
    // Eight columns by five rows, half a unit apart, from -2 to 1.5 across and -2 to 0 up, so all
    // of them are in view. Drawn in the order listed, the texture would change at every sprite.
    for (int i = 0; i < 40; ++i) {
        // Alternating pictures at one sorting order: the draws group them by texture.
        objects += R"(, {"name": "S)" + std::to_string(i) + R"(", "position": [)" + std::to_string(-2 + (i % 8) * 0.5) +
                   ", " + std::to_string(-2 + (i / 8) * 0.5) + R"(, 0],
            "components": [{"type": "Sprite", "sprite": ")" + (i % 2 ? "Demo/ball" : "Demo/star") + R"("}]})";
    }
    ASSERT_TRUE(Load(objects));
    Frames(1);
    DRAW_OR_SKIP();
    const engine::RenderSystem* rs = Engine().Find<engine::RenderSystem>();
    // The quad count shows that no sprite was lost, so the low number of draw calls below can only
    // come from grouping.
    EXPECT_EQ(rs->LastQuads(), 40);
    EXPECT_LE(rs->LastDrawCalls(), 2 + 1) << "two textures, plus the interface pass at most";
}

TEST_F(RenderTest, PostPassesDrawThePictureThroughTheirMaterials) {
    Asset("Dark", R"({"type": "Material", "shader": "Demo/Vignette", "floats": {"_Strength": 1}})");
    // The control case: at strength 0 the same shader must leave the picture alone, so the dark
    // corners of the other case come from the float and not from the pass itself.
    Asset("Plain", R"({"type": "Material", "shader": "Demo/Vignette", "floats": {"_Strength": 0}})");
    const struct {
        const char* pass;
        bool darkCorners;
    } cases[] = {{"Plain", false}, {"Dark", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pass);
        ASSERT_TRUE(Load(std::string(R"(
          {"name": "Main Camera", "position": [0, 0, -10],
           "components": [{"type": "Camera", "backgroundColor": [0.5, 0.5, 0.5, 1]},
                          {"type": "PostProcessStack", "passes": [")") +
                         c.pass + R"("]}]})"));
        Frames(1);
        DRAW_OR_SKIP();
        const Color centre = Pixel(270, 480);
        const Color corner = Pixel(2, 2);
        // The centre must keep the background's colour at either strength, which also rules out a
        // pass that darkens the whole picture.
        EXPECT_TRUE(Near(centre, {0.5f, 0.5f, 0.5f})) << Text(centre);
        if (c.darkCorners) {
            EXPECT_LT(corner.r, 0.1f) << "the named float reached the shader: " << Text(corner);
        } else {
            EXPECT_TRUE(Near(corner, centre)) << Text(corner);
        }
    }
}

TEST_F(RenderTest, ScreenshotsOfASquareWindowHaveBlackBars) {
    const std::string file = dir_ + "/shot.png";
    engine::EngineConfig config;
    config.width = 800;
    config.height = 800;
    // The picture is asked for at frame 2, so the three frames run below go past it. The request
    // is part of the configuration, so it has to be set before Restart.
    config.screenshots = {{2, file}};
    Restart(config);
    // The view keeps the 540 to 960 shape: at 800 high it is 800 * 540 / 960 = 450 wide, which
    // leaves bars of (800 - 450) / 2 = 175 on each side.
    EXPECT_EQ(engine::Input::ScreenWidth(), 450) << "the game's screen is the letterboxed view";
    EXPECT_EQ(engine::Input::ScreenHeight(), 800);
    ASSERT_TRUE(Load(R"({"name": "Main Camera", "position": [0, 0, -10],
        "components": [{"type": "Camera", "backgroundColor": [0.2, 0.6, 1.0, 1]}]})"));
    Frames(3);
    SDL_Surface* loaded = IMG_Load(file.c_str());
    // A missing file is excused only when the log says drawing was impossible; otherwise the
    // assertion below fails the test.
    if (!loaded && Logged("cannot draw")) GTEST_SKIP() << "no OpenGL ES 3.0 context";
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    // This format puts the bytes in memory as R, G, B, A whatever the machine's byte order and
    // whatever the file held, which the lambda below relies on.
    SDL_Surface* shot = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->w, 800);
    EXPECT_EQ(shot->h, 800);
    auto at = [&](int x, int y) {  // y from the top, as the file stores it
        // Rows are stepped by pitch, since SDL may pad them beyond four bytes a pixel.
        const auto* p = static_cast<const uint8_t*>(shot->pixels) + y * shot->pitch + x * 4;
        return Color{p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f};
    };
    // The view covers columns 175 to 624, so 174 and 175 straddle its left edge and 624 and 625
    // its right. Rows 10 and 790 show that it runs the full height.
    const struct {
        int x, y;
        Color expected;
    } cases[] = {{10, 400, {0, 0, 0}},   {174, 10, {0, 0, 0}},        {175, 10, {0.2f, 0.6f, 1.0f}},
                 {400, 400, {0.2f, 0.6f, 1.0f}}, {624, 790, {0.2f, 0.6f, 1.0f}}, {625, 790, {0, 0, 0}},
                 {790, 400, {0, 0, 0}}};
    for (const auto& c : cases) {
        EXPECT_TRUE(Near(at(c.x, c.y), c.expected)) << c.x << "," << c.y << ": " << Text(at(c.x, c.y));
    }
    // Freed only after the loop, as the lambda reads the surface's pixels directly.
    SDL_FreeSurface(shot);
}

}  // namespace

namespace {

TEST(RenderRunner, HeadlessRunSavesTheDemoSceneAsked) {
    const std::string dir = testing_support::TempDir("render-runner");
    const std::string file = dir + "/demo.png";
    std::string out;
    // Twelve frames are asked for so that the run lasts beyond the screenshot at frame 10.
    const int code =
        testing_support::RunTestbed("--scene demo_render --headless --frames 12 --screenshot 10:" + file, out);
    // Both conditions are needed for a skip: a failure for any other reason goes on to the
    // assertion, which prints the run's output.
    if (code != 0 && out.find("cannot draw") != std::string::npos) GTEST_SKIP() << out;
    ASSERT_EQ(code, 0) << out;
    SDL_Surface* shot = IMG_Load(file.c_str());
    ASSERT_NE(shot, nullptr) << IMG_GetError() << "\n" << out;
    // No size is given on the command line, so this also pins the default of 540x960.
    EXPECT_EQ(shot->w, 540);
    EXPECT_EQ(shot->h, 960);
    SDL_FreeSurface(shot);
    std::filesystem::remove_all(dir);
}

}  // namespace
