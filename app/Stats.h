#pragma once
#include <cstdint>
#include <vector>

/// Frame times and heap allocations (app/AllocationCounter.h) for --stats.
class Stats {
public:
    static uint64_t Allocations();
    /// Records one frame: its simulation time and the allocations made during it.
    void Record(double seconds, uint64_t allocations);
    /// Prints the figures to standard output; steady play starts after `warmupFrames`.
    void Print(int64_t warmupFrames) const;

private:
    std::vector<double> times_;
    std::vector<uint64_t> allocations_;
};
