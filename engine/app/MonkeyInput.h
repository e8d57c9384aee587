#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "engine/app/Engine.h"
#include "engine/app/RunChecks.h"
#include "engine/math/Vec2.h"

namespace engine {

/// Seeded random taps, holds, swipes, button presses and keys, `rate` actions a second of
/// simulated time (a frame is 1/60 s) on average, up to kMaxRate: when several are due in one
/// frame they all happen in it, each touch gesture on a finger of its own (up to kFingers at once;
/// with every finger busy the action is a press or a key), keys and presses beside them. The gaps
/// between actions are drawn from the seed, so a seed replays the same run. It presses Escape only
/// where a pause target takes it (a minigame, an open page), never where it would quit.
///
/// Before each frame's input it runs the registered run checks (RunChecks); the first that fails
/// ends the run with exit status 1 and an error naming the frame and the seed.
class MonkeyInput : public InputSource {
public:
    using Check = RunChecks::Check;
    /// The most actions a second a monkey makes.
    static constexpr float kMaxRate = 1000.0f;
    /// Fingers down at once, at most.
    static constexpr int kFingers = 10;
    /// Registers a check (from a static initialiser); the same as RunChecks::Add.
    static void AddCheck(Check check);

    /// `rate` in (0, kMaxRate].
    MonkeyInput(float rate, uint64_t seed);
    void Feed(int64_t frame) override;
    /// Actions made so far (each tap, hold, swipe, button press and key press counts one).
    int64_t Actions() const { return actions_; }
    /// Frames fed so far.
    int64_t Frames() const { return frames_; }
    /// "monkey: 12,000 actions (200.0 a second)", over the frames fed.
    std::string StatsLine() const;
    /// The first failed check ("" while all hold).
    const std::string& Failure() const { return failure_; }

private:
    struct Gesture {
        bool down = false;
        int64_t startFrame = 0;
        int64_t endFrame = 0;
        int64_t upFrame = -1;  // lifted at this frame: free again from the next
        Vec2 from{};
        Vec2 to{};
    };

    uint32_t Next();
    float Unit() { return static_cast<float>(Next() >> 8) / 16777216.0f; }
    /// Frames to the next action: 60 / rate on average, from half to one and a half of it.
    double NextGap() { return gapFrames_ * (0.5 + static_cast<double>(Unit())); }
    Vec2 RandomPoint();
    /// Presses a random pressable button of the active scene; false when there is none.
    bool PressRandomButton();
    /// Presses a random key not already down this frame; false when every key is down.
    bool PressRandomKey();
    /// Puts a free finger down for a tap, hold or swipe; false when every finger is busy.
    bool StartGesture(int64_t frame, uint32_t kind);
    void MoveGestures(int64_t frame);
    /// One action: the kind drawn, or another when it cannot be made now; false when none can.
    bool Act(int64_t frame);

    double gapFrames_;
    uint64_t seed_;
    uint64_t state_;
    std::string failure_;
    int64_t actions_ = 0;
    int64_t frames_ = 0;
    double nextAction_ = 0.0;  // in frames since the first fed
    int64_t firstFrame_ = -1;
    std::array<Gesture, kFingers> fingers_{};
    // Keys pressed in the previous frame (released now) and in this one.
    std::array<const char*, 16> keysDown_{};
    size_t keyCount_ = 0;
};

}  // namespace engine
