/*
 * Smooths the input towards a running low-pass state, and forms the high-pass as the input minus
 * that state.
 */
#include "OnePoleFilter.h"

#include "Buffer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace sfxgen {

OnePoleFilter::OnePoleFilter(Mode mode, double cutoff) : mode_(mode) { setCutoff(cutoff); }

void OnePoleFilter::setCutoff(double cutoff)
{
    const double fc = std::clamp(cutoff, 1.0, kSampleRate * 0.49);
    // The clamp keeps this between 0 and about 0.954, so the state never overshoots its input.
    coefficient_ = 1.0 - std::exp(-2.0 * std::numbers::pi * fc / kSampleRate);
}

float OnePoleFilter::process(float input)
{
    state_ += coefficient_ * (input - state_);
    return static_cast<float>(mode_ == Mode::LowPass ? state_ : input - state_);
}

} // namespace sfxgen
