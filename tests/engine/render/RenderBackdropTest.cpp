// In a window run whose effects read the picture, the world's first sprite, while it is drawn
// as in the frames before, is copied from an image that keeps it drawn: whatever moves over
// it, and any change to it, must show at once.
#include <gtest/gtest.h>

#include <functional>

#include "engine/render/Sprite.h"
#include "tests/engine/render/RenderFixture.h"

namespace {

using engine::Color;
using RenderBackdrop = render_tests::WindowRenderTest;

TEST_F(RenderBackdrop, WhatChangesOverOrInTheBackdropShowsAtOnce) {
    if (!OpenWindowRun()) GTEST_SKIP() << "no OpenGL ES 3.0 window: " << why_;
    Asset("Plain", R"({"type": "Material", "shader": "Copy"})");
    // Demo/white is 16 px (0.08 units): a scale of 100 makes the backdrop 8 units, wider than the view.
    ASSERT_TRUE(Load(R"(
      {"name": "Main Camera", "position": [0, 0, -10],
       "components": [{"type": "Camera", "orthographicSize": 5, "backgroundColor": [0, 0, 0, 1]},
                      {"type": "PostProcessStack", "passes": ["Plain"]}]},
      {"name": "Backdrop", "scale": [100, 150, 1],
       "components": [{"type": "Sprite", "sprite": "Demo/white", "color": [0.2, 0.4, 0.8, 1]}]},
      {"name": "Mover", "position": [-1.5, 0, 0], "scale": [12.5, 12.5, 1],
       "components": [{"type": "Sprite", "sprite": "Demo/white", "color": [1, 0, 0, 1], "sortingOrder": 1}]},
      {"name": "Veil", "position": [0, 3, 0], "scale": [12.5, 12.5, 1],
       "components": [{"type": "Sprite", "sprite": "Demo/white", "color": [1, 1, 1, 0.5], "sortingOrder": 2}]})"));
    const Color blue{0.2f, 0.4f, 0.8f};
    // A world point's pixel in the window, the view letterboxed in it.
    auto at = [&](engine::Vec3 world) {
        const engine::ViewRect v = engine::GameView::Letterbox(width_, height_);
        const engine::Vec3 s = engine::Camera::Main()->WorldToScreen(world);
        return Pixel(v.x + static_cast<int>(s.x), v.y + static_cast<int>(s.y));
    };
    auto sprite = [&](const char* path) { return World().FindPath(path)->FindComponent<engine::Sprite>(); };
    // Drawn three times: from the second on the backdrop is copied.
    for (int i = 0; i < 3; ++i) {
        Frames(1);
        DRAW_OR_SKIP();
    }
    EXPECT_EQ(Engine().Find<engine::RenderSystem>()->OffscreenImages(), 2) << "the world alternates between two images";
    const struct {
        engine::Vec3 at;
        Color expected;
    } steady[] = {
        {{-1.5f, 0, 0}, {1, 0, 0}},
        {{1.5f, 0, 0}, blue},
        {{0, 3, 0}, {0.6f, 0.7f, 0.9f}},  // half of white over the backdrop
    };
    for (const auto& c : steady) EXPECT_TRUE(Near(at(c.at), c.expected)) << Text(at(c.at));

    const struct {
        const char* what;
        std::function<void()> change;
        Color left;   // at (-1.5, 0)
        Color right;  // at (1.5, 0)
    } changes[] = {
        {"the sprite over it moves: no trail", [&] { World().FindPath("Mover")->SetPosition({1.5f, 0, 0}); }, blue, {1, 0, 0}},
        {"its colour changes", [&] { sprite("Backdrop")->color = {0, 1, 0, 1}; }, {0, 1, 0}, {1, 0, 0}},
        {"it moves right: the background shows at the left",
         [&] { World().FindPath("Backdrop")->SetPosition({3.5f, 0, 0}); }, {0, 0, 0}, {1, 0, 0}},
        {"the camera's background changes",
         [&] { engine::Camera::Main()->backgroundColor = {1, 1, 0, 1}; }, {1, 1, 0}, {1, 0, 0}},
        {"it is switched off", [&] { sprite("Backdrop")->SetEnabled(false); }, {1, 1, 0}, {1, 0, 0}},
    };
    for (const auto& c : changes) {
        SCOPED_TRACE(c.what);
        c.change();
        // The first frame after the change, and again once the new look is kept.
        for (int i = 0; i < 3; ++i) {
            Frames(1);
            DRAW_OR_SKIP();
            EXPECT_TRUE(Near(at({-1.5f, 0, 0}), c.left)) << "frame " << i << ": " << Text(at({-1.5f, 0, 0}));
            EXPECT_TRUE(Near(at({1.5f, 0, 0}), c.right)) << "frame " << i << ": " << Text(at({1.5f, 0, 0}));
        }
    }
}

}  // namespace
