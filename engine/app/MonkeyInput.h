#pragma once
#include <cstdint>

#include "engine/app/Engine.h"
#include "engine/math/Vec2.h"

namespace engine {

/// Seeded random taps, holds, swipes, button presses and keys, `rate` actions a
/// second, for crash hunts and soak runs. It never presses quit (Escape).
class MonkeyInput : public InputSource {
public:
    MonkeyInput(float rate, uint64_t seed);
    void Feed(int64_t frame) override;
    int64_t Actions() const { return actions_; }

private:
    uint32_t Next();
    float Unit() { return static_cast<float>(Next() >> 8) / 16777216.0f; }
    Vec2 RandomPoint();
    void PressRandomButton();

    float rate_;
    uint64_t state_;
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
