// Interface sounds: short, clean mono one-shots for buttons, menus and the HUD.

#include "Envelope.h"
#include "Instrument.h"
#include "Layers.h"
#include "Oscillator.h"
#include "Ramp.h"
#include "Recipes.h"
#include "StateVariableFilter.h"

#include <cmath>
#include <numbers>

namespace sfxgen::recipes {

namespace {

using Mode = StateVariableFilter::Mode;

// Start time as a signed frame offset for the mixMono() calls below.
std::ptrdiff_t at(double seconds) { return static_cast<std::ptrdiff_t>(framesFor(seconds)); }

/// A clean tone: a sine with a touch of its third harmonic, struck or held.
Buffer blip(double hz, double hold, double decay, double harmonic = 0.15)
{
    // Leaves five time constants after the hold, by which the tone is down to about 0.7 percent.
    Buffer out = Buffer::ofSeconds(1, hold + decay * 5.0);
    Oscillator sine(Waveform::Sine);
    Oscillator third(Waveform::Sine);
    auto s = out.channel(0);
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        // The hold must last at least 3 ms, or the rise is cut short and the level jumps to 1. An
        // attack of 0 works in strike(): at t = hold it goes straight to the exponential, which
        // starts at 1, so nothing divides by zero.
        const double level = t < hold ? std::min(1.0, t / 0.003) : Envelope::strike(t - hold, 0.0, decay);
        s[i] = static_cast<float>((sine.next(hz) + third.next(hz * 3.0) * harmonic) * level);
    }
    return out;
}

/// A tone gliding from one pitch to another (a triangle, soft and clear).
Buffer glide(double fromHz, double toHz, double seconds)
{
    Buffer out = Buffer::ofSeconds(1, seconds + 0.06);
    Oscillator tri(Waveform::Triangle);
    Oscillator sine(Waveform::Sine);
    const Ramp pitch = Ramp::glide(fromHz, toHz, seconds);
    auto s = out.channel(0);
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        // Both oscillators follow this one value, so they glide in unison.
        const double f = pitch.at(t);
        const double level = std::min(1.0, t / 0.005) * Envelope::strike(t - seconds * 0.6, 0.0, 0.05);
        s[i] = static_cast<float>((tri.next(f) * 0.6 + sine.next(f) * 0.5) * std::min(level, 1.0));
    }
    return out;
}

} // namespace

// Only the click takes a seed from random; the bubble gets fixed numbers.
Buffer plop(Random& random)
{
    Buffer out = Buffer::ofSeconds(1, 0.2);
    out.mixMono(layers::bubble(330.0, 3.2, 0.028), 0, 1.0f);
    out.mixMono(layers::click(900.0, 0.004, random.nextBits()), 0, 0.3f);
    return out;
}

// E6, then A6 a fourth higher at 70 ms, while the first tone is still fading from its 40 ms hold.
Buffer accept(Random&)
{
    Buffer out = Buffer::ofSeconds(1, 0.35);
    out.mixMono(blip(midiToHz(88), 0.04, 0.04), 0, 0.8f);
    out.mixMono(blip(midiToHz(93), 0.05, 0.06), at(0.07), 1.0f);
    return out;
}

Buffer acceptGood(Random&)
{
    Buffer out = Buffer::ofSeconds(1, 0.8);
    const double notes[4] = {84, 88, 91, 96}; // C6 E6 G6 C7
    for (int i = 0; i < 4; ++i) {
        const bool last = i == 3;
        out.mixMono(blip(midiToHz(notes[i]), last ? 0.08 : 0.03, last ? 0.1 : 0.05, 0.2), at(0.065 * i),
                    last ? 1.0f : 0.75f);
    }
    const Instrument sparkle = Instrument(Instrument::Kind::Bell).setDecay(0.2);
    // 0.195 s is 0.065 * 3, the start of the last note, and 96 is its pitch; if the note spacing
    // changes, this must move with it.
    out.mixMono(sparkle.note(96, 0.1, 1.0f), at(0.195), 0.35f);
    return out;
}

Buffer gameOver(Random&)
{
    // The sad horn: three falling steps and a long, wobbling last note.
    Buffer out = Buffer::ofSeconds(1, 1.9);
    const Instrument horn = Instrument(Instrument::Kind::Brass).setDecay(0.45);
    const Instrument sub = Instrument(Instrument::Kind::Bass).setBrightness(0.6).setDecay(0.5);
    const double notes[4] = {55, 54, 53, 52}; // G3 F#3 F3 E3
    for (int i = 0; i < 4; ++i) {
        const bool last = i == 3;
        // The wobble is the Brass vibrato, which begins 0.2 s into a note and is full at 0.45 s: a
        // 0.24 s hold barely reaches it, while 0.72 s lets it develop. The last horn starts at
        // 0.84 s and, with 0.216 s of release, ends at 1.776 s, inside the buffer.
        const double hold = last ? 0.72 : 0.24;
        out.mixMono(horn.note(notes[i], hold, 1.0f), at(0.28 * i), 1.0f);
        out.mixMono(sub.note(notes[i] - 12, hold, 1.0f), at(0.28 * i), 0.25f);
    }
    return out;
}

Buffer bubbleDown(Random&)
{
    Buffer out = Buffer::ofSeconds(1, 0.4);
    const double pitches[3] = {1250.0, 900.0, 640.0};
    // Starts at 0, 75 and 150 ms with gains 1.0, 0.9 and 0.8, so the sound recedes as it falls.
    for (int i = 0; i < 3; ++i)
        out.mixMono(layers::bubble(pitches[i], 0.6, 0.028), at(0.075 * i), 1.0f - 0.1f * static_cast<float>(i));
    return out;
}

Buffer bubbleUp(Random&)
{
    Buffer out = Buffer::ofSeconds(1, 0.4);
    const double pitches[3] = {480.0, 690.0, 1000.0};
    // The gains climb from 0.8 to 1.0 along with the pitch, the reverse of bubbleDown().
    for (int i = 0; i < 3; ++i)
        out.mixMono(layers::bubble(pitches[i], 2.0, 0.028), at(0.075 * i), 0.8f + 0.1f * static_cast<float>(i));
    return out;
}

Buffer engranaje(Random& random)
{
    // A gear ratchet: the pawl clicks over the teeth, quick at first, slowing as the wheel settles.
    Buffer out = Buffer::ofSeconds(1, 0.7);
    double time = 0.0;
    int tooth = 0;
    // Stops 0.12 s before the buffer ends, leaving room for the last tooth to ring.
    while (time < 0.58) {
        const float accent = tooth % 4 == 0 ? 1.0f : 0.7f;
        // Varies the click alone; the metal and thump layers follow the accent, so the stress on
        // every fourth tooth stays steady.
        const float jitter = static_cast<float>(random.range(0.85, 1.0));
        out.mixMono(layers::click(random.range(2800.0, 3400.0), 0.004, random.nextBits()), at(time),
                    accent * jitter);
        out.mixMono(layers::metal(2150.0, {1.0, 2.31, 3.93}, 0.012, random.nextBits()), at(time),
                    0.25f * accent);
        out.mixMono(layers::thump(420.0, 220.0, 0.006, 0.006), at(time), 0.35f * accent);
        // Slows from 30 towards 14: the first gap is 33 ms, and at 0.29 s the rate is 22, a gap of
        // about 45 ms. The loop condition keeps time below 0.58, so the rate stays above 14 and
        // the step is finite.
        const double rate = 30.0 - 16.0 * (time / 0.58); // teeth a second
        time += 1.0 / rate;
        ++tooth;
    }
    return out;
}

Buffer metalHammer(Random& random)
{
    Buffer out = Buffer::ofSeconds(1, 0.95);
    out.mixMono(layers::metal(415.0, {1.0, 2.76, 5.40, 8.93, 13.34}, 0.22, random.nextBits()), 0, 1.0f);
    out.mixMono(layers::thump(210.0, 120.0, 0.02, 0.03), 0, 0.5f);
    layers::NoiseBurst hit;
    // The cutoff is a ramp, so equal ends are used to hold it at 3200 Hz.
    hit.cutoff = Ramp::glide(3200.0, 3200.0, 1.0);
    hit.q = 1.5;
    hit.attack = 0.0005;
    hit.decay = 0.01;
    hit.length = 0.06;
    hit.seed = random.nextBits();
    out.mixMono(layers::noiseBurst(hit), 0, 0.6f);
    return out;
}

Buffer woosh(Random& random)
{
    const double length = 0.6;
    Buffer out = Buffer::ofSeconds(1, length);
    // The two seeds are drawn in declaration order, so swapping these lines changes the sound for
    // a given random state.
    Noise noise(NoiseColour::White, random.nextBits());
    Noise body(NoiseColour::Pink, random.nextBits());
    const Ramp sweep({{0.0, 450.0}, {0.3, 2600.0}, {length, 700.0}});
    StateVariableFilter band(Mode::BandPass, 450.0, 1.6);
    StateVariableFilter low(Mode::LowPass, 600.0, 0.8);
    auto s = out.channel(0);
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        if (i % 16 == 0)
            band.setCutoff(sweep.at(t));
        // Squared sine: 0 at the start, 0.5 at 0.15 s, 1 at 0.3 s, then back towards 0. It peaks
        // just as the sweep reaches 2600 Hz, so loudness and brightness swell together, and no
        // separate fade is needed.
        const double swell = std::pow(std::sin(std::numbers::pi * t / length), 2.0);
        s[i] = static_cast<float>((band.process(noise.next()) + low.process(body.next()) * 0.4) * swell);
    }
    return out;
}

Buffer clay(Random& random)
{
    Buffer out = Buffer::ofSeconds(1, 0.3);
    out.mixMono(layers::thump(190.0, 90.0, 0.05, 0.04), 0, 0.8f);
    layers::NoiseBurst squelch;
    squelch.colour = NoiseColour::Pink;
    // The fall in cutoff takes 80 ms, well inside the 0.25 s burst, so the darkening happens early
    // on.
    squelch.cutoff = Ramp::glide(900.0, 300.0, 0.08);
    squelch.q = 1.4;
    squelch.attack = 0.002;
    squelch.decay = 0.04;
    squelch.length = 0.25;
    squelch.seed = random.nextBits();
    out.mixMono(layers::noiseBurst(squelch), 0, 0.9f);
    return out;
}

Buffer down(Random&) { return glide(880.0, 440.0, 0.22); }

Buffer up(Random&) { return glide(440.0, 880.0, 0.22); }

Buffer timerBell(Random&)
{
    // "Ding-ding": two strikes of a small bell.
    const double length = 1.8;
    Buffer out = Buffer::ofSeconds(1, length);
    const Instrument bell = Instrument(Instrument::Kind::Bell).setDecay(0.4);
    out.mixMono(bell.note(88, 0.1, 1.0f), 0, 1.0f);
    out.mixMono(bell.note(88, 0.1, 0.9f), at(0.22), 1.0f);
    auto s = out.channel(0);
    // A bell note at this decay lasts 1.2 * 0.4 * 4 = 1.92 s, longer than the 1.8 s clip, so its
    // own closing fade comes too late. This ramp brings the last sample to 0 instead. It must stay
    // shorter than the clip, as the loop has no bound on s.size().
    const std::size_t fade = framesFor(0.5);
    for (std::size_t i = 0; i < fade; ++i)
        s[s.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(fade);
    return out;
}

// Lasts 0.14 + 5 * 0.02 = 0.24 s in all.
Buffer counter(Random&)
{
    // The countdown beep: a plain A5, held briefly.
    return blip(880.0, 0.14, 0.02, 0.1);
}

} // namespace sfxgen::recipes
