#include "app/FramePacer.h"

#include <cassert>
#include <utility>

FramePacer::FramePacer(Clock clock) : clock_(std::move(clock)) {
    assert(clock_.ticks && clock_.sleep && clock_.frequency > 0);
}

void FramePacer::Accumulate() {
    const uint64_t now = clock_.ticks();
    if (now <= last_) return;  // a clock that stood still (or stepped back) owes nothing
    owed_ += (now - last_) * kFramesPerSecond;
    last_ = now;
}

int FramePacer::WaitForFrames() {
    if (!started_) {
        started_ = true;
        start_ = last_ = clock_.ticks();
        return 1;
    }
    const uint64_t frame = clock_.frequency;  // one frame, in owed_'s units
    Accumulate();
    // Ahead: sleep out the rest of the frame (again if the sleep woke early).
    while (owed_ < frame) {
        clock_.sleep(static_cast<double>(frame - owed_) / static_cast<double>(frame * kFramesPerSecond));
        Accumulate();
    }
    uint64_t due = owed_ / frame;
    if (due > static_cast<uint64_t>(kMostFramesAtOnce)) {
        // Far behind: catch up by at most kMostFramesAtOnce frames now and let the rest go,
        // keeping the part of a frame. A slow renderer (a software GPU under load) still sees
        // the game run near its speed; a long stall costs at most a few frames at once.
        dropped_ += due - static_cast<uint64_t>(kMostFramesAtOnce);
        due = static_cast<uint64_t>(kMostFramesAtOnce);
    }
    owed_ %= frame;
    return static_cast<int>(due);
}

double FramePacer::Elapsed() const {
    if (!started_) return 0.0;
    return static_cast<double>(clock_.ticks() - start_) / static_cast<double>(clock_.frequency);
}
