// Ambience: mono loops of a few seconds that repeat without a seam. Continuous beds
// are rendered past the loop's end and crossfaded into its start; single events
// (bubbles, birds, passing cars) are placed modulo the loop length.

#include "Delay.h"
#include "Layers.h"
#include "Noise.h"
#include "Oscillator.h"
#include "Recipes.h"
#include "StateVariableFilter.h"

#include <cmath>
#include <numbers>

namespace sfxgen::recipes {

namespace {

using Mode = StateVariableFilter::Mode;
constexpr double kTwoPi = 2.0 * std::numbers::pi;
constexpr double kCrossfade = 1.0; // seconds rendered past the loop for the seam

std::ptrdiff_t at(double seconds) { return static_cast<std::ptrdiff_t>(framesFor(seconds)); }

/// A slow modulation with a whole number of cycles over the loop: 0..1.
double lfo(double t, double loopSeconds, int cycles, double phase = 0.0)
{
    return 0.5 + 0.5 * std::sin(kTwoPi * (cycles * t / loopSeconds + phase));
}

/// One bird call: a few quick chirps, each a whistle sweeping in pitch with a trill.
Buffer birdCall(Random& random)
{
    const int chirps = random.integer(2, 6);
    const double base = random.range(2600.0, 4200.0);
    const double sweep = random.range(-0.35, 0.45); // up or down
    const double chirpLength = random.range(0.04, 0.09);
    const double gap = chirpLength + random.range(0.03, 0.08);
    const double trill = random.range(20.0, 45.0);
    Buffer out = Buffer::ofSeconds(1, chirps * gap + 0.05);
    Oscillator whistle(Waveform::Sine);
    auto s = out.channel(0);
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        const int k = static_cast<int>(t / gap);
        const double local = t - k * gap;
        double level = 0.0;
        if (k < chirps && local < chirpLength)
            level = std::pow(std::sin(std::numbers::pi * local / chirpLength), 2.0);
        const double x = local / chirpLength;
        const double f = base * (1.0 + sweep * x) * (1.0 + 0.04 * std::sin(kTwoPi * trill * t)) *
                         (1.0 - 0.03 * k);
        s[i] = static_cast<float>(whistle.next(f) * level);
    }
    return out;
}

/// A car passing by: engine and tyres swelling and fading, the pitch dropping as it passes.
Buffer passingCar(Random& random, double length)
{
    Buffer out = Buffer::ofSeconds(1, length);
    Oscillator engine(Waveform::Saw);
    Noise tyres(NoiseColour::Pink, random.nextBits());
    StateVariableFilter engineLow(Mode::LowPass, 500.0, 1.0);
    StateVariableFilter tyreBand(Mode::BandPass, 1100.0, 0.5);
    const double base = random.range(85.0, 120.0);
    auto s = out.channel(0);
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        const double x = t / length;
        // Closest at the middle: loudest there, and the Doppler shift flips sign.
        const double nearness = std::pow(std::sin(std::numbers::pi * x), 3.0);
        const double doppler = 1.0 + 0.12 * std::tanh((0.5 - x) * 8.0);
        if (i % 16 == 0)
            tyreBand.setCutoff(1100.0 * doppler);
        const double e = engineLow.process(engine.next(base * doppler)) * 0.7;
        const double r = tyreBand.process(tyres.next()) * 1.2;
        s[i] = static_cast<float>((e + r) * nearness);
    }
    return out;
}

} // namespace

Buffer bubblesInCave(Random& random)
{
    const double loop = 8.0;
    // The bed: deep water moving in a cave, slowly breathing.
    Buffer bed = Buffer::ofSeconds(1, loop + kCrossfade);
    {
        Noise deep(NoiseColour::Brown, random.nextBits());
        Noise wash(NoiseColour::Pink, random.nextBits());
        StateVariableFilter low(Mode::LowPass, 260.0, 0.9);
        StateVariableFilter band(Mode::BandPass, 700.0, 0.6);
        auto s = bed.channel(0);
        for (std::size_t i = 0; i < s.size(); ++i) {
            const double t = static_cast<double>(i) / kSampleRate;
            if (i % 32 == 0)
                band.setCutoff(500.0 + 400.0 * lfo(t, loop, 2));
            const double swell = 0.7 + 0.3 * lfo(t, loop, 1, 0.25);
            s[i] = static_cast<float>((low.process(deep.next()) * 0.8 + band.process(wash.next()) * 0.12) * swell);
        }
        bed.crossfadeLoop(framesFor(loop));
    }
    // Streams of bubbles rising here and there, and drips echoing off the walls.
    Buffer events = Buffer::ofSeconds(1, loop);
    for (int cluster = 0; cluster < 7; ++cluster) {
        const double start = random.range(0.0, loop);
        const int count = random.integer(5, 16);
        for (int i = 0; i < count; ++i) {
            const double size = random.uniform();
            const Buffer b = layers::bubble(1400.0 - 1000.0 * size, random.range(1.3, 2.0), 0.012 + 0.03 * size);
            events.mixMono(b, at(start + random.range(0.0, 0.5)), static_cast<float>(random.range(0.2, 0.6)), 0.0f,
                           true);
        }
    }
    for (int i = 0; i < 6; ++i) {
        const Buffer drip = layers::bubble(random.range(1500.0, 2600.0), 1.5, 0.025);
        events.mixMono(drip, at(random.range(0.0, loop)), static_cast<float>(random.range(0.3, 0.6)), 0.0f, true);
    }
    Delay cave(0.17, 0.45, 0.4, 2500.0);
    cave.processLoop(events.channel(0));
    bed.mix(events, 0, 0.6f);
    return bed;
}

Buffer forest(Random& random)
{
    const double loop = 8.0;
    // Wind in the trees and a rustle of leaves.
    Buffer bed = Buffer::ofSeconds(1, loop + kCrossfade);
    {
        Noise wind(NoiseColour::Pink, random.nextBits());
        Noise leaves(NoiseColour::White, random.nextBits());
        StateVariableFilter windBand(Mode::BandPass, 500.0, 0.7);
        StateVariableFilter leafBand(Mode::BandPass, 3800.0, 0.8);
        auto s = bed.channel(0);
        for (std::size_t i = 0; i < s.size(); ++i) {
            const double t = static_cast<double>(i) / kSampleRate;
            if (i % 32 == 0)
                windBand.setCutoff(380.0 + 500.0 * lfo(t, loop, 1) + 150.0 * lfo(t, loop, 3, 0.4));
            const double strength = 0.55 + 0.45 * lfo(t, loop, 2, 0.1);
            // Leaves rustle in the gusts only.
            const double gust = lfo(t, loop, 3, 0.2) * lfo(t, loop, 5, 0.7);
            const double rustle = gust * gust * strength;
            s[i] = static_cast<float>(windBand.process(wind.next()) * strength +
                                      leafBand.process(leaves.next()) * rustle * 0.12);
        }
        bed.crossfadeLoop(framesFor(loop));
    }
    // Birds calling from around the clearing.
    Buffer birds = Buffer::ofSeconds(1, loop);
    for (int i = 0; i < 9; ++i) {
        const Buffer call = birdCall(random);
        const double slot = loop / 9.0; // spread over the loop, each call somewhere in its slot
        birds.mixMono(call, at(slot * (i + random.range(0.0, 0.7))), static_cast<float>(random.range(0.2, 0.45)), 0.0f,
                      true);
    }
    Delay trees(0.13, 0.25, 0.2, 4000.0);
    trees.processLoop(birds.channel(0));
    bed.mix(birds, 0, 1.0f);
    return bed;
}

Buffer road(Random& random)
{
    const double loop = 6.0;
    // Tyres on asphalt and the tanker's engine, steady under everything.
    Buffer bed = Buffer::ofSeconds(1, loop + kCrossfade);
    {
        Noise rumble(NoiseColour::Brown, random.nextBits());
        Noise hiss(NoiseColour::Pink, random.nextBits());
        Oscillator engine(Waveform::Saw);
        Oscillator firing(Waveform::Square);
        StateVariableFilter rumbleLow(Mode::LowPass, 170.0, 0.9);
        StateVariableFilter engineLow(Mode::LowPass, 260.0, 1.2);
        StateVariableFilter hissBand(Mode::BandPass, 1300.0, 0.5);
        auto s = bed.channel(0);
        for (std::size_t i = 0; i < s.size(); ++i) {
            const double t = static_cast<double>(i) / kSampleRate;
            const double rpm = 46.0 * (1.0 + 0.02 * std::sin(kTwoPi * 2.0 * t / loop));
            const double motor = engineLow.process(static_cast<float>(engine.next(rpm) * 0.6 + firing.next(rpm * 0.5) * 0.4));
            s[i] = static_cast<float>(rumbleLow.process(rumble.next()) * 0.6 + motor * 0.45 +
                                      hissBand.process(hiss.next()) * 0.18);
        }
        bed.crossfadeLoop(framesFor(loop));
    }
    // Two cars overtaking; the second runs over the seam and finishes at the start.
    Buffer traffic = Buffer::ofSeconds(1, loop);
    traffic.mixMono(passingCar(random, 2.6), at(0.4), 1.3f, 0.0f, true);
    traffic.mixMono(passingCar(random, 3.0), at(4.2), 1.0f, 0.0f, true);
    bed.mix(traffic, 0, 1.0f);
    return bed;
}

} // namespace sfxgen::recipes
