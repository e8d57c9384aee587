/*
 * Turns one white draw per call into the chosen colour, so the same seed and colour repeat the
 * same sequence; pink and brown also carry filter state from call to call.
 */
#include "Noise.h"

#include <algorithm>

namespace sfxgen {

Noise::Noise(NoiseColour colour, std::uint64_t seed) : colour_(colour), random_(seed) {}

float Noise::next()
{
    const double white = random_.bipolar();
    switch (colour_) {
    case NoiseColour::White:
        return static_cast<float>(white);
    case NoiseColour::Pink: {
        // Paul Kellet's refined pink filter.
        b_[0] = 0.99886 * b_[0] + white * 0.0555179;
        b_[1] = 0.99332 * b_[1] + white * 0.0750759;
        b_[2] = 0.96900 * b_[2] + white * 0.1538520;
        b_[3] = 0.86650 * b_[3] + white * 0.3104856;
        b_[4] = 0.55000 * b_[4] + white * 0.5329522;
        b_[5] = -0.7616 * b_[5] - white * 0.0168980;
        // The sum reads b_[6] before it is replaced below, so that term holds the previous call's
        // white value, a one-sample delay.
        const double pink = b_[0] + b_[1] + b_[2] + b_[3] + b_[4] + b_[5] + b_[6] + white * 0.5362;
        b_[6] = white * 0.115926;
        return static_cast<float>(pink * 0.11);
    }
    case NoiseColour::Brown:
        // Leaky integration keeps the walk centred.
        brown_ = std::clamp((brown_ + white * 0.02) * 0.998, -1.0, 1.0);
        return static_cast<float>(brown_ * 3.5);
    }
    return 0.0f;
}

} // namespace sfxgen
