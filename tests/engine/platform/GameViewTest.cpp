// The 9:16 game view inside windows of any shape.
#include <gtest/gtest.h>

#include "engine/platform/GameView.h"

namespace {

TEST(PlatformGameView, LetterboxesAnyWindowAtNineBySixteen) {
    const struct {
        int w, h;
        engine::ViewRect view;
    } cases[] = {
        {540, 960, {0, 0, 540, 960}},      // the reference window: no bars
        {1080, 1920, {0, 0, 1080, 1920}},  // a high-DPI drawable of it
        {800, 800, {175, 0, 450, 800}},    // square: bars left and right
        {1920, 1080, {656, 0, 608, 1080}}, // landscape
        {540, 1200, {0, 120, 540, 960}},   // a tall phone: bars above and below
        {541, 960, {0, 0, 540, 960}},      // one pixel too wide rounds into the bar
        {1, 1, {0, 0, 1, 1}},
        {0, -5, {0, 0, 1, 1}},             // a minimised window still has a view
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        const engine::ViewRect v = engine::GameView::Letterbox(c.w, c.h);
        EXPECT_EQ(v.x, c.view.x);
        EXPECT_EQ(v.y, c.view.y);
        EXPECT_EQ(v.width, c.view.width);
        EXPECT_EQ(v.height, c.view.height);
    }
}

}  // namespace
