// In a window, the light rays drawn from their table (folded into an under-water pass that
// moves nothing, or laid over the picture on their own) add what the point-by-point formula
// adds to each pixel, within three levels of 255.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "effects/LightRaysTable.h"
#include "engine/time/Time.h"
#include "tests/engine/render/RenderFixture.h"

namespace {

using Kestro::Shaders::LightRaysTable;

using LightRaysWindow = render_tests::WindowRenderTest;

TEST_F(LightRaysWindow, TheTablesLightMatchesTheFormulaPixelByPixel) {
    if (!OpenWindowRun()) GTEST_SKIP() << "no OpenGL ES 3.0 window: " << why_;
    const char* rays = R"({"type": "Kestro.Shaders.LightRaysEffect", "Brightness": {"overrideState": true, "value": 0.8},
                           "Speed": {"overrideState": true, "value": 0.5}})";
    const std::string stacks[] = {
        std::string(R"({"type": "Kestro.Shaders.UnderWaterEffect", "PixelOffset": {"overrideState": true, "value": 0}}, )") + rays,
        rays,
    };
    const float bg[3] = {0.1f, 0.2f, 0.3f};
    const float light[3] = {1.0f, 0.95f, 0.8f};
    for (const std::string& stack : stacks) {
        SCOPED_TRACE(stack);
        ASSERT_TRUE(Load(R"({"name": "Main Camera", "position": [0, 0, -10],
          "components": [{"type": "Camera", "backgroundColor": [0.1, 0.2, 0.3, 1]},
                         {"type": "PostProcessStack", "effects": [)" + stack + "]}]}"));
        Frames(47);
        DRAW_OR_SKIP();
        const engine::ViewRect view = engine::GameView::Letterbox(width_, height_);
        const float t = 0.5f * static_cast<float>(engine::Time::GameTime());
        const float aspect = static_cast<float>(view.width) / static_cast<float>(view.height);
        int worst = 0;
        int lit = 0;
        for (int y = 0; y < view.height; y += 2) {
            for (int x = 0; x < view.width; x += 2) {
                const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(view.width);
                const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(view.height);
                const float added = LightRaysTable::Light(u, v, aspect, t, 0.8f);
                if (added * 255.0f > 4.0f) ++lit;
                const engine::Color got = Pixel(view.x + x, view.y + y);
                const float channels[3] = {got.r, got.g, got.b};
                for (int c = 0; c < 3; ++c) {
                    const float want = std::min(1.0f, bg[c] + light[c] * added);
                    worst = std::max(worst, static_cast<int>(std::lround(std::fabs(channels[c] - want) * 255.0f)));
                }
            }
        }
        EXPECT_GT(lit, 1000) << "the shafts show";
        // The table's bytes and blend, the driver's filtering and the window's rounding: a few
        // pixels near the view's top, where the shafts change fastest, reach three levels.
        EXPECT_LE(worst, 3);
    }
}

}  // namespace
