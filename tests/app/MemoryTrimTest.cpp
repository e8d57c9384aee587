// When the runner gives the heap's free pages back: once after the first frames, once after each switch.
#include <gtest/gtest.h>

#include <vector>

#include "app/MemoryTrim.h"

namespace {

TEST(MemoryTrimTest, TrimsOnceAfterTheFirstFramesAndOnceAfterEachSwitchHasSettled) {
    int a = 0;
    int b = 0;
    std::vector<int> trimmedAt;
    int frame = 0;
    MemoryTrim trim([&] { trimmedAt.push_back(frame); });
    // Scene a from frame 1, b from frame 20, a again from 40, then a switch at 60 undone at 61
    // (a switch back before the trim still trims once, after the last change).
    for (frame = 1; frame <= 100; ++frame) {
        const void* scene = frame < 20 ? &a : frame < 40 ? &b : frame < 60 ? &a : frame == 60 ? &b : &a;
        trim.AfterFrame(scene);
    }
    const int settle = MemoryTrim::kSettleFrames;
    EXPECT_EQ(trimmedAt, (std::vector<int>{1 + settle, 20 + settle, 40 + settle, 61 + settle}));
    EXPECT_EQ(trim.Trims(), 4u);
}

}  // namespace
