#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/app/Engine.h"
#include "engine/math/Vec2.h"

namespace engine {

/// Seeded random taps, holds, swipes, button presses and keys, `rate` actions a
/// second, for crash hunts and soak runs. It presses Escape only where a pause target
/// takes it (a minigame, an open page), never where it would quit.
///
/// Before each frame's input it runs the registered checks, rules that must hold between
/// any two frames of play (the game's code registers them); the first that fails ends the
/// run with exit status 1 and an error naming the frame and the seed.
class MonkeyInput : public InputSource {
public:
    /// "" when the rule holds, else what is wrong.
    using Check = std::string (*)();
    /// Registers a check (from a static initialiser); every monkey run runs them all.
    static void AddCheck(Check check);

    MonkeyInput(float rate, uint64_t seed);
    void Feed(int64_t frame) override;
    int64_t Actions() const { return actions_; }
    /// The first failed check ("" while all hold).
    const std::string& Failure() const { return failure_; }

private:
    static std::vector<Check>& Checks();
    bool RunChecks(int64_t frame);

    uint32_t Next();
    float Unit() { return static_cast<float>(Next() >> 8) / 16777216.0f; }
    Vec2 RandomPoint();
    void PressRandomButton();

    float rate_;
    uint64_t seed_;
    uint64_t state_;
    std::string failure_;
    int64_t actions_ = 0;
    // The gesture in progress: finger down until endFrame_, moving towards to_.
    bool fingerDown_ = false;
    int64_t startFrame_ = 0;
    int64_t endFrame_ = 0;
    Vec2 from_{};
    Vec2 to_{};
    const char* keyHeld_ = nullptr;
};

}  // namespace engine
