// In a window, the under-water pass pushes each pixel where the point-by-point noise says:
// over a picture that is white beyond a straight edge, a pixel is white exactly when the
// formula's push carries it beyond the edge (but for a pixel's width either side of it).
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "effects/UnderWaterNoise.h"
#include "engine/time/Time.h"
#include "tests/engine/render/RenderFixture.h"

namespace {

using Kestro::Shaders::UnderWaterNoise;

using UnderWaterWindow = render_tests::WindowRenderTest;

TEST_F(UnderWaterWindow, EachPixelIsPushedAsTheFormulaSays) {
    if (!OpenWindowRun()) GTEST_SKIP() << "no OpenGL ES 3.0 window: " << why_;
    // Forty thousandths of the view: the edge wanders by up to 13 pixels across, 24 down.
    const float reach = 0.04f;
    const struct {
        const char* half;  // a white square whose edge lies on the view's centre line
        bool across;       // the edge is vertical: the push across moves it
    } cases[] = {
        {R"({"name": "Right", "position": [40, 0, 0], "scale": [1000, 1000, 1], "components": [{"type": "Sprite", "sprite": "Demo/white"}]})", true},
        {R"({"name": "Top", "position": [0, 40, 0], "scale": [1000, 1000, 1], "components": [{"type": "Sprite", "sprite": "Demo/white"}]})", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.half);
        ASSERT_TRUE(Load(std::string(R"({"name": "Main Camera", "position": [0, 0, -10],
          "components": [{"type": "Camera", "orthographicSize": 5, "backgroundColor": [0, 0, 0, 1]},
                         {"type": "PostProcessStack", "effects": [{"type": "Kestro.Shaders.UnderWaterEffect",
                           "NoiseFrecuency": {"overrideState": true, "value": 1.2},
                           "NoiseSpeed": {"overrideState": true, "value": 0.6},
                           "PixelOffset": {"overrideState": true, "value": 40}}]}]}, )") + c.half));
        Frames(53);
        DRAW_OR_SKIP();
        const engine::ViewRect view = engine::GameView::Letterbox(width_, height_);
        const float t = static_cast<float>(engine::Time::GameTime()) * 0.6f;
        const float size = static_cast<float>(c.across ? view.width : view.height);
        int checked = 0;
        int wrong = 0;
        int moved = 0;
        for (int y = 0; y < view.height; ++y) {
            for (int x = 0; x < view.width; ++x) {
                const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(view.width);
                const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(view.height);
                const auto push = UnderWaterNoise::Push(u, v, 1.2f, t);
                const float at = c.across ? u + push[0] * reach : v + push[1] * reach;
                const float beyond = (at - 0.5f) * size;  // pixels past the edge
                if (std::fabs(beyond) < 1.0f) continue;
                ++checked;
                const bool white = Pixel(view.x + x, view.y + y).r > 0.5f;
                if (white != (beyond > 0.0f)) ++wrong;
                if (white != ((c.across ? u : v) > 0.5f)) ++moved;
            }
        }
        EXPECT_GT(moved, 1000) << "the edge wanders";
        EXPECT_EQ(wrong, 0) << "of " << checked;
    }
}

}  // namespace
