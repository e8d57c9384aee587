#include "app/Stats.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>

#include "app/AllocationCounter.h"

namespace {
/// 2646000 -> "2,646,000".
std::string Grouped(uint64_t n) {
    std::string digits = std::to_string(n);
    for (size_t i = digits.size(); i > 3; i -= 3) digits.insert(i - 3, ",");
    return digits;
}
}  // namespace

uint64_t Stats::Allocations() { return AllocationCounter::Count(); }

void Stats::Record(double seconds, uint64_t allocations) {
    times_.push_back(seconds);
    allocations_.push_back(allocations);
}

void Stats::RecordRender(double seconds, double waited) {
    render_.push_back(seconds);
    waited_.push_back(waited);
}

void Stats::PrintRender(double textureMbInUse, double textureMbPeak, int drawCalls, int quads) const {
    auto quantiles = [](std::vector<double> v, double& median, double& p99, double& max) {
        std::sort(v.begin(), v.end());
        const size_t n = v.size();
        median = n ? v[(n - 1) / 2] : 0.0;
        p99 = n ? v[std::min(n - 1, static_cast<size_t>(0.99 * static_cast<double>(n - 1)))] : 0.0;
        max = n ? v.back() : 0.0;
    };
    double median = 0, p99 = 0, max = 0, waitMedian = 0, waitP99 = 0, waitMax = 0;
    quantiles(render_, median, p99, max);
    quantiles(waited_, waitMedian, waitP99, waitMax);
    std::printf("stats: render per frame (%zu drawn): median %.2f ms, p99 %.2f ms, max %.2f ms; waiting for the GPU: median %.2f ms, p99 %.2f ms\n",
                render_.size(), median * 1e3, p99 * 1e3, max * 1e3, waitMedian * 1e3, waitP99 * 1e3);
    std::printf("stats: last frame drawn: %d draw calls, %d quads\n", drawCalls, quads);
    std::printf("stats: texture memory: in use %.1f MB, peak %.1f MB\n", textureMbInUse, textureMbPeak);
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

void Stats::PrintPacing(bool paced, int64_t frames, double seconds, int64_t drawn, uint64_t dropped) {
    std::printf("stats: window %s: %lld frames in %.2f s of real time (%.2f a second), %lld drawn, %llu dropped\n",
                paced ? "paced to 60 frames a second" : "unpaced", static_cast<long long>(frames), seconds,
                seconds > 0.0 ? static_cast<double>(frames) / seconds : 0.0, static_cast<long long>(drawn),
                static_cast<unsigned long long>(dropped));
}

void Stats::PrintAudio(uint64_t samples, int rate, int64_t frames) {
    if (rate <= 0) {
        std::printf("stats: audio: no sound device, played silently\n");
        return;
    }
    const double gameSeconds = static_cast<double>(frames) / 60.0;
    const double played = static_cast<double>(samples) / static_cast<double>(rate);
    const double drift = gameSeconds > 0.0 ? (played / gameSeconds - 1.0) * 100.0 : 0.0;
    std::printf("stats: audio: %s samples played for %.2f s of game time (%s Hz): drift %+.1f%%\n", Grouped(samples).c_str(),
                gameSeconds, Grouped(static_cast<uint64_t>(rate)).c_str(), drift);
}

void Stats::PrintFirstShown(double milliseconds) {
    std::printf("stats: first frame shown %.0f ms after the start\n", milliseconds);
}

double Stats::MillisecondsSinceStart() {
    FILE* f = std::fopen("/proc/self/stat", "r");
    if (!f) return -1.0;
    char buf[1024] = {0};
    const size_t n = std::fread(buf, 1, sizeof(buf) - 1, f);
    std::fclose(f);
    buf[n] = '\0';
    // Field 22, start time in clock ticks since boot; the name (field 2) may hold spaces.
    const char* p = std::strrchr(buf, ')');
    if (!p) return -1.0;
    unsigned long long start = 0;
    int field = 2;
    for (const char* c = p + 1; *c && field < 22; ++c) {
        if (*c == ' ') {
            ++field;
            if (field == 22) start = std::strtoull(c + 1, nullptr, 10);
        }
    }
    timespec now{};
    if (field != 22 || clock_gettime(CLOCK_BOOTTIME, &now) != 0) return -1.0;
    const double ticks = static_cast<double>(sysconf(_SC_CLK_TCK));
    return (static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9 - static_cast<double>(start) / ticks) * 1000.0;
}
