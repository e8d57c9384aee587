// In a window, effects made only of overlays let the world draw straight into the window,
// with no offscreen image; a pass needs one (it ends in the window), and a scene without
// effects lets them go.
#include <gtest/gtest.h>

#include "tests/engine/render/RenderFixture.h"

namespace {

using engine::Color;

using EffectWindow = render_tests::WindowRenderTest;

TEST_F(EffectWindow, OverlaysDrawInTheWindowWithoutOffscreenImages) {
    if (!OpenWindowRun()) GTEST_SKIP() << "no OpenGL ES 3.0 window: " << why_;
    Asset("Dark", R"({"type": "Material", "shader": "Demo/Vignette", "floats": {"_Strength": 1}})");
    // Light rays alone are an overlay: the world goes straight into the window. A pass needs
    // one offscreen image (it ends in the window); a scene without either lets it go.
    const struct {
        const char* stack;
        int images;
        bool lit;  // the shafts brighten the background at the view's top
    } cases[] = {
        {R"(, {"type": "PostProcessStack", "effects": [{"type": "Kestro.Shaders.LightRaysEffect"}]})", 0, true},
        {R"(, {"type": "PostProcessStack", "passes": ["Dark"], "effects": [{"type": "Kestro.Shaders.LightRaysEffect"}]})", 1,
         false},
        {"", 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(*c.stack ? c.stack : "no effects");
        ASSERT_TRUE(Load(std::string(R"(
          {"name": "Main Camera", "position": [0, 0, -10],
           "components": [{"type": "Camera", "backgroundColor": [0.1, 0.2, 0.3, 1]})") + c.stack + "]}"));
        Frames(1);
        DRAW_OR_SKIP();
        EXPECT_EQ(Engine().Find<engine::RenderSystem>()->OffscreenImages(), c.images);
        const engine::ViewRect v = engine::GameView::Letterbox(width_, height_);
        // Below the light's source the shafts brighten the background; the bars stay black.
        const Color top = Pixel(v.x + v.width * 35 / 100, height_ - 3);
        if (c.lit) {
            EXPECT_GT(top.r + top.g + top.b, 0.1f + 0.2f + 0.3f + 0.05f) << Text(top);
        }
        if (!*c.stack) {
            EXPECT_TRUE(Near(top, {0.1f, 0.2f, 0.3f})) << Text(top);
        }
        EXPECT_TRUE(Near(Pixel(v.x / 2, height_ / 2), {0, 0, 0})) << "left bar";
    }
}

}  // namespace
