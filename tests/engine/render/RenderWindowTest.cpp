// Window runs draw straight into the window, or end their last full-screen pass there:
// the frame, its letterbox bars and its passes must look as they do offscreen.
#include <gtest/gtest.h>

#include "tests/engine/render/RenderFixture.h"

namespace {

using engine::Color;

using RenderWindow = render_tests::WindowRenderTest;

TEST_F(RenderWindow, FramesMatchWithAndWithoutPasses) {
    if (!OpenWindowRun()) GTEST_SKIP() << "no OpenGL ES 3.0 window: " << why_;
    Asset("Dark", R"({"type": "Material", "shader": "Demo/Vignette", "floats": {"_Strength": 1}})");
    const char* cases[] = {"", R"(, {"type": "PostProcessStack", "passes": ["Dark"]})"};
    for (const char* passes : cases) {
        SCOPED_TRACE(*passes ? "a pass" : "no pass");
        ASSERT_TRUE(Load(std::string(R"(
          {"name": "Main Camera", "position": [0, 0, -10],
           "components": [{"type": "Camera", "backgroundColor": [0.2, 0.6, 1.0, 1]})") + passes + R"(]},
          {"name": "HUD", "components": [{"type": "Canvas"}], "children": [
            {"name": "Corner", "components": [
              {"type": "Placement", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "sizeDelta": [60, 60]},
              {"type": "Image", "color": [1, 0, 0, 1]}]}]})"));
        Frames(1);
        DRAW_OR_SKIP();
        // The window may have been fitted to the screen: read the view from its drawable.
        const engine::ViewRect v = engine::GameView::Letterbox(width_, height_);
        ASSERT_EQ(width_, height_);
        ASSERT_GT(v.x, 10);
        EXPECT_TRUE(Near(Pixel(v.x / 2, height_ / 2), {0, 0, 0})) << "left bar: " << Text(Pixel(v.x / 2, height_ / 2));
        EXPECT_TRUE(Near(Pixel(width_ - v.x / 2, height_ / 2), {0, 0, 0})) << "right bar";
        EXPECT_TRUE(Near(Pixel(width_ / 2, height_ / 2), {0.2f, 0.6f, 1.0f})) << "the view's centre";
        EXPECT_TRUE(Near(Pixel(v.x + 3, 3), {1, 0, 0})) << "the interface in the view's corner: " << Text(Pixel(v.x + 3, 3));
        const Color corner = Pixel(v.x + v.width - 3, height_ - 3);
        if (*passes) {
            EXPECT_LT(corner.b, 0.1f) << "the pass darkened the world's corner: " << Text(corner);
        } else {
            EXPECT_TRUE(Near(corner, {0.2f, 0.6f, 1.0f})) << Text(corner);
        }
    }
}

}  // namespace
