#pragma once

#include "Random.h"

#include <cstdint>

namespace sfxgen {

enum class NoiseColour { White, Pink, Brown };

/// Seeded noise: white (flat), pink (-3 dB per octave) or brown (-6 dB per octave),
/// each roughly within -1..1.
class Noise {
public:
    Noise(NoiseColour colour, std::uint64_t seed);

    float next();

private:
    NoiseColour colour_;
    Random random_;
    double b_[7] = {};
    double brown_ = 0.0;
};

} // namespace sfxgen
