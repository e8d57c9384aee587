#pragma once
#include <cstdint>

#include "app/TimeHistogram.h"

/// Frame times and heap allocations (app/AllocationCounter.h) for --stats, in the same memory
/// however long the run: the times in a histogram, the allocations as running totals.
class Stats {
public:
    /// Steady play starts after `warmupFrames`.
    explicit Stats(int64_t warmupFrames = 60) : warmupFrames_(warmupFrames) {}
    static uint64_t Allocations();
    /// Records one frame: its simulation time and the allocations made during it.
    void Record(double seconds, uint64_t allocations);
    /// Records one drawn frame's render time (a window run's render step) and its wait for the GPU.
    void RecordRender(double seconds, double waited);
    /// A window run's render time per drawn frame and its textures' memory (now and at the peak).
    /// `drawCalls` and `quads`: the last drawn frame's.
    void PrintRender(double textureMbInUse, double textureMbPeak, int drawCalls, int quads) const;
    /// Prints the figures to standard output.
    void Print() const;
    /// A window run's pacing: frames run and drawn in `seconds` of real time, frames dropped.
    static void PrintPacing(bool paced, int64_t frames, double seconds, int64_t drawn, uint64_t dropped);
    /// Sample frames the sound device took while `frames` ran (rate 0: no device).
    static void PrintAudio(uint64_t samples, int rate, int64_t frames);
    static void PrintFirstShown(double milliseconds);

    /// Milliseconds since this process started (to 10 ms, from /proc), or -1 when unknown.
    static double MillisecondsSinceStart();

private:
    int64_t warmupFrames_;
    TimeHistogram times_;
    uint64_t frames_ = 0;
    uint64_t steadyFrames_ = 0;
    uint64_t steadyAllocations_ = 0;
    uint64_t steadyMax_ = 0;
    uint64_t framesWithAlloc_ = 0;
    TimeHistogram render_;
    TimeHistogram waited_;
};
