// A pass that ends in the window leaves out what the interface covers with opaque pixels:
// the interface shows there, and everywhere around it the pass's picture, as if the pass
// had drawn the whole view.
#include <gtest/gtest.h>

#include "tests/engine/render/RenderFixture.h"

namespace {

using engine::Color;
using RenderCovered = render_tests::WindowRenderTest;

TEST_F(RenderCovered, APassAroundAnOpaquePanelLooksAsOverTheWholeView) {
    if (!OpenWindowRun()) GTEST_SKIP() << "no OpenGL ES 3.0 window: " << why_;
    Asset("Dark", R"({"type": "Material", "shader": "Demo/Vignette", "floats": {"_Strength": 1}})");
    const struct {
        const char* what;
        const char* panel;  // the screen canvas's graphics
    } cases[] = {
        {"no panel", ""},
        {"an opaque panel", R"(, {"name": "Panel", "components": [
            {"type": "Placement", "anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "sizeDelta": [200, 300]},
            {"type": "Image", "color": [1, 0, 0, 1]}]})"},
        {"a see-through panel", R"(, {"name": "Panel", "components": [
            {"type": "Placement", "anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "sizeDelta": [200, 300]},
            {"type": "Image", "color": [1, 0, 0, 0.5]}]})"},
    };
    std::vector<Color> around;  // without a panel
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(Load(std::string(R"(
          {"name": "Main Camera", "position": [0, 0, -10],
           "components": [{"type": "Camera", "backgroundColor": [0.2, 0.6, 1.0, 1]},
                          {"type": "PostProcessStack", "passes": ["Dark"]}]},
          {"name": "HUD", "components": [{"type": "Canvas"}], "children": [
            {"name": "Strip", "components": [
              {"type": "Placement", "anchorMin": [0, 0], "anchorMax": [1, 0], "pivot": [0.5, 0], "sizeDelta": [0, 20]},
              {"type": "Image", "color": [0, 1, 0, 0.5]}]})") + c.panel + "]}"));
        Frames(2);
        DRAW_OR_SKIP();
        const engine::ViewRect v = engine::GameView::Letterbox(width_, height_);
        const int cx = v.x + v.width / 2;
        const int cy = v.y + v.height / 2;
        // The panel's box is (view scale) 200 x 300 view units around the centre.
        const float s = static_cast<float>(v.height) / 960.0f;
        const int hw = static_cast<int>(100 * s);
        const int hh = static_cast<int>(150 * s);
        // Just outside each side of the panel, a corner, and the strip over the pass.
        const int points[][2] = {{cx, cy - hh - 2}, {cx, cy + hh + 2}, {cx - hw - 2, cy}, {cx + hw + 2, cy},
                                 {v.x + 2, v.y + v.height - 3}, {cx, v.y + 5}};
        std::vector<Color> got;
        for (const auto& p : points) got.push_back(Pixel(p[0], p[1]));
        if (around.empty()) {
            around = got;
            EXPECT_TRUE(Near(got[0], {0.2f, 0.6f, 1.0f}, 0.25f)) << Text(got[0]);
        } else {
            for (size_t i = 0; i < got.size(); ++i) {
                EXPECT_TRUE(Near(got[i], around[i], 0.004f)) << "point " << i << ": " << Text(got[i]) << " against "
                                                            << Text(around[i]);
            }
        }
        const Color centre = Pixel(cx, cy);
        if (*c.panel && std::string(c.what) == "an opaque panel") {
            EXPECT_TRUE(Near(centre, {1, 0, 0}, 0.004f)) << Text(centre);
        } else if (*c.panel) {
            // Half red over the pass's picture, not over a hole.
            EXPECT_TRUE(Near(centre, {(1.0f + around[0].r) / 2, around[0].g / 2, around[0].b / 2}, 0.03f)) << Text(centre);
        }
    }
}

}  // namespace
