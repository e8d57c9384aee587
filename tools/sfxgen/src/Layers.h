#pragma once

#include "Buffer.h"
#include "Noise.h"
#include "Ramp.h"
#include "StateVariableFilter.h"

#include <cstdint>
#include <initializer_list>

/// Building blocks for the effect and ambience recipes. Each returns one short mono
/// sound starting at frame 0; a recipe places it with Buffer::mixMono.
namespace sfxgen::layers {

/// A bubble: a sine whose pitch rises as it rings (a Minnaert resonance), hz at the
/// start, `rise` the ratio reached by the end, `decay` the ring time constant.
Buffer bubble(double hz, double rise, double decay);

/// A thump: a sine falling in pitch from one frequency to another, with a punchy decay.
Buffer thump(double fromHz, double toHz, double sweepSeconds, double decay);

/// A burst of filtered noise.
struct NoiseBurst {
    NoiseColour colour = NoiseColour::White;
    StateVariableFilter::Mode mode = StateVariableFilter::Mode::BandPass;
    Ramp cutoff = Ramp::glide(2000.0, 2000.0, 1.0);
    double q = 0.8;
    double attack = 0.002;
    double decay = 0.1;     ///< exponential decay time constant after the attack
    double length = 0.5;    ///< seconds; the burst is faded out over its last 10 ms
    std::uint64_t seed = 1;
};
Buffer noiseBurst(const NoiseBurst& burst);

/// A struck metal object: inharmonic partials (ratios to hz) with their own levels,
/// the higher ones ringing shorter, and a bright tick on the strike.
Buffer metal(double hz, std::initializer_list<double> ratios, double decay, std::uint64_t seed);

/// A short clean click: a few milliseconds of band-passed noise around hz.
Buffer click(double hz, double length, std::uint64_t seed);

} // namespace sfxgen::layers
