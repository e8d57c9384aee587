#pragma once
#include <cstdint>
#include <functional>

/// Paces a window run to 60 simulated frames per second of real time, whatever the display
/// does (vsync at 30, 60 or 144 Hz, no vsync, a virtual display): an accumulator of real
/// time on a tick clock, a sleep while no frame is due, and a dropped backlog instead of a
/// spiral when the run is far behind. Headless runs are never paced.
class FramePacer {
public:
    /// The clock the pacer reads and sleeps on (the performance counter in the game, a
    /// fake one in tests).
    struct Clock {
        /// Now, in ticks.
        std::function<uint64_t()> ticks;
        /// Ticks per second (above 0).
        uint64_t frequency = 1;
        /// Sleeps about this many seconds (may wake early or late; the pacer reads the clock again).
        std::function<void(double seconds)> sleep;
    };
    /// Simulated frames per second of real time.
    static constexpr uint64_t kFramesPerSecond = 60;
    /// More frames due than this at once is a backlog (a stall, a long load, a slow renderer):
    /// this many run and the rest are dropped, so the game slows rather than spiralling.
    static constexpr int kMostFramesAtOnce = 5;

    explicit FramePacer(Clock clock);

    /// Waits until at least one frame is due and returns how many to run now, 1 to
    /// kMostFramesAtOnce. The first call returns 1 at once and starts the clock.
    int WaitForFrames();

    /// Frames due that were dropped instead of run, since the start.
    uint64_t FramesDropped() const { return dropped_; }
    /// Seconds of real time since the first WaitForFrames.
    double Elapsed() const;

private:
    void Accumulate();

    Clock clock_;
    bool started_ = false;
    uint64_t start_ = 0;
    uint64_t last_ = 0;
    /// Real time not yet run as frames, in ticks x kFramesPerSecond: one frame is exactly
    /// `frequency` units, so no rounding builds up however long the run.
    uint64_t owed_ = 0;
    uint64_t dropped_ = 0;
};
