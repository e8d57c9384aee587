// The window loop's pacing, on a fake clock: displays of several rates, hitches and a long stall.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "app/FramePacer.h"

namespace {

/// A nanosecond clock that moves only when the loop "renders" or the pacer sleeps; a sleep
/// wakes a little late, as a real one does.
struct FakeClock {
    static constexpr uint64_t kFrequency = 1'000'000'000;
    static constexpr double kOversleep = 0.0003;
    uint64_t now = 0;
    int sleeps = 0;

    void Advance(double seconds) { now += static_cast<uint64_t>(std::llround(seconds * static_cast<double>(kFrequency))); }
    FramePacer::Clock Clock() {
        return {[this] { return now; }, kFrequency, [this](double s) {
                    ++sleeps;
                    Advance(s + kOversleep);
                }};
    }
    double Seconds() const { return static_cast<double>(now) / static_cast<double>(kFrequency); }
};

TEST(FramePacerTest, RunsSixtyFramesPerRealSecondOnAnyDisplayAndDropsALongBacklog) {
    const struct {
        const char* name;
        double swap;      // what one render and swap costs: the display's period with vsync
        double stallAt;   // when a render takes `stall` longer (seconds; negative: never)
        double stall;
        double stallEvery;  // 0: once
        double rendersPerSecond;
        uint64_t droppedMin, droppedMax;
    } cases[] = {
        {"60 Hz vsync", 1.0 / 60, -1, 0, 0, 60, 0, 0},
        {"144 Hz vsync", 1.0 / 144, -1, 0, 0, 60, 0, 0},
        {"30 Hz vsync", 1.0 / 30, -1, 0, 0, 30, 0, 0},
        {"no vsync, 1 ms to draw", 0.001, -1, 0, 0, 60, 0, 0},
        {"60 Hz, a 50 ms hitch every second", 1.0 / 60, 0.5, 0.05, 1.0, 57, 0, 0},
        {"60 Hz, a 2 s stall", 1.0 / 60, 3.0, 2.0, 0, 0, 114, 116},
    };
    constexpr int kSeconds = 10;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakeClock clock;
        FramePacer pacer(clock.Clock());
        std::vector<int> framesIn(kSeconds, 0);
        int renders = 0;
        int64_t frames = 0;
        double nextStall = c.stallAt;
        while (clock.Seconds() < kSeconds) {
            const int n = pacer.WaitForFrames();
            ASSERT_GE(n, 1);
            ASSERT_LE(n, FramePacer::kMostFramesAtOnce);
            const double t = clock.Seconds();
            if (t >= kSeconds) break;
            framesIn[static_cast<size_t>(t)] += n;
            frames += n;
            ++renders;
            double cost = c.swap;
            if (nextStall >= 0 && t >= nextStall) {
                cost += c.stall;
                nextStall = c.stallEvery > 0 ? nextStall + c.stallEvery : -1;
            }
            clock.Advance(cost);
        }
        // Every frame that fell due either ran or was dropped.
        EXPECT_NEAR(static_cast<double>(frames + static_cast<int64_t>(pacer.FramesDropped())), 60.0 * kSeconds, 2.0);
        EXPECT_GE(pacer.FramesDropped(), c.droppedMin);
        EXPECT_LE(pacer.FramesDropped(), c.droppedMax);
        const bool longStall = c.stallEvery == 0 && c.stallAt >= 0;
        for (int s = 0; s < kSeconds; ++s) {
            if (longStall && s >= static_cast<int>(c.stallAt) && s <= static_cast<int>(c.stallAt + c.stall)) continue;
            EXPECT_GE(framesIn[static_cast<size_t>(s)], 59) << "second " << s;
            EXPECT_LE(framesIn[static_cast<size_t>(s)], 61) << "second " << s;
        }
        if (!longStall) {
            EXPECT_NEAR(renders / static_cast<double>(kSeconds), c.rendersPerSecond, 1.5);
        }
        // A display faster than the game waits in the pacer; a slower one never does.
        if (c.swap < 1.0 / 60 - 1e-6) {
            EXPECT_GT(clock.sleeps, 0);
        } else if (c.swap > 1.0 / 60 + 1e-6) {
            EXPECT_EQ(clock.sleeps, 0);
        }
        EXPECT_NEAR(pacer.Elapsed(), clock.Seconds(), 1e-9);
    }
}

}  // namespace
