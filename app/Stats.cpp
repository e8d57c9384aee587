/*
 * Collects per-frame figures during a run and prints them as "stats:" lines. Record and
 * RecordRender feed the histograms and totals, which Print and PrintRender then summarise without
 * changing them. The static printers keep no state and work from their arguments alone. Times are
 * held in seconds and scaled to milliseconds or microseconds only when printed.
 */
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
    // Works from the right, so an insertion never shifts a position still to come: 2646000 becomes
    // 2646,000 and then 2,646,000.
    for (size_t i = digits.size(); i > 3; i -= 3) digits.insert(i - 3, ",");
    return digits;
}
}  // namespace

uint64_t Stats::Allocations() { return AllocationCounter::Count(); }

void Stats::Record(double seconds, uint64_t allocations) {
    times_.Add(seconds);
    // Warm-up frames count in the times but not in the allocation figures. With a warm-up of 60,
    // the 61st call is the first steady one.
    if (static_cast<int64_t>(frames_++) < warmupFrames_) return;
    ++steadyFrames_;
    steadyAllocations_ += allocations;
    steadyMax_ = std::max(steadyMax_, allocations);
    framesWithAlloc_ += allocations ? 1 : 0;
}

void Stats::RecordRender(double seconds, double waited) {
    render_.Add(seconds);
    waited_.Add(waited);
}

void Stats::PrintRender(double textureMbInUse, double textureMbPeak, int drawCalls, int quads) const {
    std::printf("stats: render per frame (%llu drawn): median %.2f ms, p99 %.2f ms, max %.2f ms, mean %.2f ms; waiting for the GPU: median %.2f ms, p99 %.2f ms\n",
                static_cast<unsigned long long>(render_.Count()), render_.Quantile(0.5) * 1e3, render_.Quantile(0.99) * 1e3,
                render_.Max() * 1e3, render_.Mean() * 1e3, waited_.Quantile(0.5) * 1e3, waited_.Quantile(0.99) * 1e3);
    std::printf("stats: last frame drawn: %d draw calls, %d quads\n", drawCalls, quads);
    std::printf("stats: texture memory: in use %.1f MB, peak %.1f MB\n", textureMbInUse, textureMbPeak);
}

void Stats::Print() const {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("stats: frames %llu\n", static_cast<unsigned long long>(frames_));
    std::printf("stats: simulation per frame: median %.1f us, p99 %.1f us, max %.1f us, mean %.1f us\n",
                times_.Quantile(0.5) * 1e6, times_.Quantile(0.99) * 1e6, times_.Max() * 1e6, times_.Mean() * 1e6);
    std::printf("stats: heap allocations per frame in steady play (after frame %lld): mean %.3f, max %llu, frames with any %llu of %llu\n",
                static_cast<long long>(warmupFrames_),
                steadyFrames_ ? static_cast<double>(steadyAllocations_) / static_cast<double>(steadyFrames_) : 0.0,
                static_cast<unsigned long long>(steadyMax_), static_cast<unsigned long long>(framesWithAlloc_),
                static_cast<unsigned long long>(steadyFrames_));
    // Linux reports ru_maxrss in kilobytes, so 1024 turns it into megabytes.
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
    // Game time is counted at 60 frames a second. 3600 frames make 60 s; 2,672,460 samples at
    // 44,100 Hz play for 60.6 s, a drift of +1.0%.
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
    // The space right after the name leads to field 3, so the count starts at 2. The loop ends
    // once field 22 is read; a shorter text leaves field below 22 and gives -1.
    for (const char* c = p + 1; *c && field < 22; ++c) {
        if (*c == ' ') {
            ++field;
            if (field == 22) start = std::strtoull(c + 1, nullptr, 10);
        }
    }
    // CLOCK_BOOTTIME includes time spent suspended, as the start time in /proc does, so the two
    // can be subtracted.
    timespec now{};
    if (field != 22 || clock_gettime(CLOCK_BOOTTIME, &now) != 0) return -1.0;
    const double ticks = static_cast<double>(sysconf(_SC_CLK_TCK));
    // At 100 ticks a second, a start of 500 is 5 s after boot; if the clock now reads 5.25 s, the
    // result is 250 ms.
    return (static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9 - static_cast<double>(start) / ticks) * 1000.0;
}
