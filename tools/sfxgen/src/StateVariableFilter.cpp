/*
 * Filters one sample at a time with two integrator states, from which all four modes are derived.
 * set() replaces only the coefficients and keeps the states, so the cutoff can move in mid-sound.
 */
#include "StateVariableFilter.h"

#include "Buffer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace sfxgen {

StateVariableFilter::StateVariableFilter(Mode mode, double cutoff, double q) : mode_(mode) { set(cutoff, q); }

void StateVariableFilter::set(double cutoff, double q)
{
    q_ = std::max(q, 0.05);
    // Stays below half the sample rate, where the tangent would grow without bound.
    const double fc = std::clamp(cutoff, 5.0, kSampleRate * 0.45);
    const double g = std::tan(std::numbers::pi * fc / kSampleRate);
    k_ = 1.0 / q_;
    a1_ = 1.0 / (1.0 + g * (g + k_));
    a2_ = g * a1_;
    a3_ = g * a2_;
}

void StateVariableFilter::setCutoff(double cutoff) { set(cutoff, q_); }

float StateVariableFilter::process(float input)
{
    const double v0 = input;
    const double v3 = v0 - ic2_;
    const double v1 = a1_ * ic1_ + a2_ * v3;
    const double v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
    // Both states advance only after v1 and v2 have been computed from the old ones.
    ic1_ = 2.0 * v1 - ic1_;
    ic2_ = 2.0 * v2 - ic2_;
    switch (mode_) {
    case Mode::LowPass:
        return static_cast<float>(v2);
    case Mode::HighPass:
        return static_cast<float>(v0 - k_ * v1 - v2);
    case Mode::BandPass:
        return static_cast<float>(k_ * v1);
    case Mode::Notch:
        return static_cast<float>(v0 - k_ * v1);
    }
    return 0.0f;
}

} // namespace sfxgen
