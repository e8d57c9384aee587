/*
 * Synthesises short mono sounds sample by sample: a sine or filtered noise supplies the tone, and
 * a strike envelope or a window shapes its level. The envelope-shaped sounds end with a linear
 * fade, because an exponential decay cut off by the buffer's end would stop on a step. The metal
 * sound also mixes in a click before its fade. Nothing is kept between calls.
 */
#include "Layers.h"

#include "Envelope.h"
#include "Oscillator.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace sfxgen::layers {

namespace {

// Gains count back from the end: a fade of 4 samples gives 0.75, 0.5, 0.25, 0. A buffer shorter
// than the fade is faded whole, and an empty one skips the loop and its division.
void fadeTail(Buffer& b, double seconds)
{
    auto s = b.channel(0);
    const std::size_t fade = std::min(framesFor(seconds), s.size());
    for (std::size_t i = 0; i < fade; ++i)
        s[s.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(fade);
}

} // namespace

Buffer bubble(double hz, double rise, double decay)
{
    // Five time constants bring an exponential decay down to about 0.7 %.
    Buffer out = Buffer::ofSeconds(1, decay * 5.0);
    Oscillator sine(Waveform::Sine);
    auto s = out.channel(0);
    const double length = out.seconds();
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        // Equal times give equal pitch ratios: 400 Hz with rise 2 passes 566 Hz halfway to 800.
        const double f = hz * std::pow(rise, t / length);
        s[i] = sine.next(f) * Envelope::strike(t, 0.0015, decay);
    }
    fadeTail(out, 0.004);
    return out;
}

Buffer thump(double fromHz, double toHz, double sweepSeconds, double decay)
{
    Buffer out = Buffer::ofSeconds(1, decay * 5.0);
    Oscillator sine(Waveform::Sine);
    const Ramp pitch = Ramp::glide(fromHz, toHz, sweepSeconds);
    auto s = out.channel(0);
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        // Saturating before the envelope keeps the drive constant, so the tone doesn't thin out as
        // the level falls.
        s[i] = static_cast<float>(std::tanh(1.6 * sine.next(pitch.at(t))) * Envelope::strike(t, 0.001, decay));
    }
    fadeTail(out, 0.01);
    return out;
}

Buffer noiseBurst(const NoiseBurst& burst)
{
    Buffer out = Buffer::ofSeconds(1, burst.length);
    Noise noise(burst.colour, burst.seed);
    StateVariableFilter filter(burst.mode, burst.cutoff.at(0.0), burst.q);
    auto s = out.channel(0);
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        if (i % 16 == 0)
            filter.setCutoff(burst.cutoff.at(t));
        s[i] = filter.process(noise.next()) * Envelope::strike(t, burst.attack, burst.decay);
    }
    fadeTail(out, 0.01);
    return out;
}

Buffer metal(double hz, std::initializer_list<double> ratios, double decay, std::uint64_t seed)
{
    Buffer out = Buffer::ofSeconds(1, decay * 5.0);
    auto s = out.channel(0);
    int index = 0;
    for (double ratio : ratios) {
        const double f = hz * ratio;
        // Partials near or above half the sample rate are dropped, as they would alias.
        if (f < kSampleRate * 0.45) {
            Oscillator sine(Waveform::Sine, 0.13 * index);
            const double level = 1.0 / (1.0 + 0.6 * index);
            const double tau = decay / (1.0 + 0.5 * index);
            for (std::size_t i = 0; i < s.size(); ++i) {
                const double t = static_cast<double>(i) / kSampleRate;
                s[i] += static_cast<float>(sine.next(f) * level * Envelope::strike(t, 0.0008, tau));
            }
        }
        // Skipped partials count too, so level and decay follow list position: index 2 gets level
        // 0.45 and half the decay.
        ++index;
    }
    const Buffer tick = click(5000.0, 0.006, seed);
    out.mixMono(tick, 0, 0.8f);
    fadeTail(out, 0.01);
    return out;
}

Buffer click(double hz, double length, std::uint64_t seed)
{
    Buffer out = Buffer::ofSeconds(1, length);
    Noise noise(NoiseColour::White, seed);
    StateVariableFilter band(StateVariableFilter::Mode::BandPass, hz, 1.2);
    auto s = out.channel(0);
    // Dividing by the full count makes 4 samples weigh 0, 0.5, 1, 0.5.
    const double n = static_cast<double>(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double x = static_cast<double>(i) / n;
        // A raised-cosine window: no edge, no click of its own.
        const double window = 0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * x);
        s[i] = static_cast<float>(band.process(noise.next()) * window * 2.0);
    }
    return out;
}

} // namespace sfxgen::layers
