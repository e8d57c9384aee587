/*
 * Computes each sample from the current phase, then advances and wraps the phase, so the first
 * call sounds the starting phase. Saw and square subtract or add a correction around their jumps;
 * sine and triangle are used as they are.
 */
#include "Oscillator.h"

#include "Buffer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace sfxgen {

namespace {

// Polynomial correction of a unit step at phase 0, for a phase advancing by dt.
double polyBlep(double t, double dt)
{
    // At t = 0 this gives -1, which lifts a saw's -1 to 0, the middle of its jump. With dt = 0
    // neither branch runs, so nothing divides by zero.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

} // namespace

Oscillator::Oscillator(Waveform waveform, double phase) : waveform_(waveform), phase_(phase - std::floor(phase)) {}

void Oscillator::setPulseWidth(double width) { pulseWidth_ = std::clamp(width, 0.05, 0.95); }

float Oscillator::next(double frequency)
{
    // A negative frequency acts as its absolute value, and the 0.5 cap keeps the two correction
    // ranges from overlapping.
    const double dt = std::clamp(std::abs(frequency) / kSampleRate, 0.0, 0.5);
    const double t = phase_;
    double value = 0.0;
    switch (waveform_) {
    case Waveform::Sine:
        value = std::sin(2.0 * std::numbers::pi * t);
        break;
    case Waveform::Saw:
        value = 2.0 * t - 1.0 - polyBlep(t, dt);
        break;
    case Waveform::Square: {
        value = t < pulseWidth_ ? 1.0 : -1.0;
        value += polyBlep(t, dt);
        double falling = t - pulseWidth_;
        // Wraps the distance past the falling edge into one cycle: t = 0.2 with width 0.5 gives
        // 0.7.
        falling -= std::floor(falling);
        value -= polyBlep(falling, dt);
        break;
    }
    case Waveform::Triangle:
        value = t < 0.5 ? 4.0 * t - 1.0 : 3.0 - 4.0 * t;
        break;
    }
    phase_ += dt;
    phase_ -= std::floor(phase_);
    return static_cast<float>(value);
}

} // namespace sfxgen
