/*
 * Computes a note's loudness as a function of time, with no playback state. at() follows held()
 * until the gate, then fades from the level held() gives there, so a note let go mid-attack
 * releases without a jump. length() uses the same four release constants as at(), so the two must
 * change together.
 */
#include "Envelope.h"

#include <algorithm>
#include <cmath>

namespace sfxgen {

// The floors keep the attack, decay and release above zero, because held() and at() divide by
// them.
Envelope::Envelope(double attack, double decay, double sustain, double release)
    : attack_(std::max(attack, 0.0005)), decay_(std::max(decay, 0.001)), sustain_(std::clamp(sustain, 0.0, 1.0)),
      release_(std::max(release, 0.002))
{
}

float Envelope::held(double t) const
{
    if (t < attack_)
        return static_cast<float>(t / attack_);
    const double d = t - attack_;
    return static_cast<float>(sustain_ + (1.0 - sustain_) * std::exp(-d / decay_));
}

float Envelope::at(double t, double gate) const
{
    if (t < 0.0)
        return 0.0f;
    if (t < gate)
        return held(t);
    // Release: exponential towards zero, with a short linear tail so it ends at exactly 0.
    const double r = t - gate;
    const double end = release_ * 4.0;
    if (r >= end)
        return 0.0f;
    const double level = held(gate) * std::exp(-r / release_) * (1.0 - r / end);
    return static_cast<float>(level);
}

double Envelope::length(double gate) const { return std::max(gate, 0.0) + release_ * 4.0; }

float Envelope::strike(double t, double attack, double decay)
{
    if (t < 0.0)
        return 0.0f;
    if (t < attack)
        return static_cast<float>(t / attack);
    return static_cast<float>(std::exp(-(t - attack) / decay));
}

} // namespace sfxgen
