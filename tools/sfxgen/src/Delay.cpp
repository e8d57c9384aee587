/*
 * Adds echoes by feeding a low-passed copy of a circular delay line back into it, with state kept
 * between calls.
 */
#include "Delay.h"

#include "Buffer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace sfxgen {

// The line has at least one frame so that it can be indexed, and feedback stops at 0.95 so that
// the repeats die away.
Delay::Delay(double time, double feedback, double mix, double damping)
    : line_(std::max<std::size_t>(framesFor(time), 1), 0.0f), feedback_(std::clamp(feedback, 0.0, 0.95)), mix_(mix),
      dampCoefficient_(1.0 - std::exp(-2.0 * std::numbers::pi * std::clamp(damping, 20.0, 20000.0) / kSampleRate))
{
}

float Delay::process(float input)
{
    // Read before the slot is overwritten, so it holds what was stored one full line length ago.
    const float delayed = line_[position_];
    dampState_ += dampCoefficient_ * (delayed - dampState_);
    line_[position_] = static_cast<float>(input + dampState_ * feedback_);
    if (++position_ == line_.size())
        position_ = 0;
    return static_cast<float>(input + dampState_ * mix_);
}

void Delay::process(std::span<float> samples)
{
    for (float& s : samples)
        s = process(s);
}

void Delay::processLoop(std::span<float> samples)
{
    // The output is dropped here; only the line and filter state are wanted.
    for (float s : samples)
        process(s);
    process(samples);
}

} // namespace sfxgen
