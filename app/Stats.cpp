#include "app/Stats.h"

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>

#include "app/AllocationCounter.h"

uint64_t Stats::Allocations() { return AllocationCounter::Count(); }

void Stats::Record(double seconds, uint64_t allocations) {
    times_.push_back(seconds);
    allocations_.push_back(allocations);
}

void Stats::Print(int64_t warmupFrames) const {
    const size_t n = times_.size();
    std::vector<double> sorted = times_;
    std::sort(sorted.begin(), sorted.end());
    auto at = [&](double q) { return n ? sorted[std::min(n - 1, static_cast<size_t>(q * static_cast<double>(n - 1)))] : 0.0; };
    uint64_t steadyTotal = 0, steadyMax = 0, steadyFrames = 0, framesWithAlloc = 0;
    for (size_t i = static_cast<size_t>(std::max<int64_t>(0, warmupFrames)); i < n; ++i) {
        steadyTotal += allocations_[i];
        steadyMax = std::max(steadyMax, allocations_[i]);
        framesWithAlloc += allocations_[i] ? 1 : 0;
        ++steadyFrames;
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("stats: frames %zu\n", n);
    std::printf("stats: simulation per frame: median %.1f us, p99 %.1f us, max %.1f us\n", at(0.5) * 1e6, at(0.99) * 1e6,
                n ? sorted.back() * 1e6 : 0.0);
    std::printf("stats: heap allocations per frame in steady play (after frame %lld): mean %.3f, max %llu, frames with any %llu of %llu\n",
                static_cast<long long>(warmupFrames), steadyFrames ? static_cast<double>(steadyTotal) / static_cast<double>(steadyFrames) : 0.0,
                static_cast<unsigned long long>(steadyMax), static_cast<unsigned long long>(framesWithAlloc),
                static_cast<unsigned long long>(steadyFrames));
    std::printf("stats: peak memory %.1f MB\n", static_cast<double>(usage.ru_maxrss) / 1024.0);
}
