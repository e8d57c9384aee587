/*
 * Renders one note of a music kit into a mono buffer. note() turns the MIDI pitch into Hz, folds
 * gain into velocity, seeds a noise source and picks a recipe by kind_; oscillators and filters
 * are built afresh on each call, so no state passes between notes. Held kinds size and shape
 * themselves with an Envelope, marimba and bell sum decaying sines in the local strike(), and the
 * rest use percussive or rising curves with a closing fade. Settings must be made before note() is
 * called, since it reads them as they stand.
 */
#include "Instrument.h"

#include "Envelope.h"
#include "Noise.h"
#include "OnePoleFilter.h"
#include "StateVariableFilter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace sfxgen {

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

// Frequency ratio for an offset in hundredths of a semitone: cents(1200) is 2, and cents(6) is
// about 1.0035, which moves 440 Hz to about 441.5 Hz.
double cents(double c) { return std::pow(2.0, c / 1200.0); }

/// Struck partials: ratio to the pitch, level, ring time constant in seconds.
struct Partial {
    double ratio;
    double level;
    double decay;
};

// Adds the partials to whatever channel 0 already holds, then fades the end of the whole buffer,
// earlier content included. The table must have at least count entries.
void strike(Buffer& out, double hz, const Partial* partials, int count, double decayScale, float velocity)
{
    auto samples = out.channel(0);
    for (int p = 0; p < count; ++p) {
        const double f = hz * partials[p].ratio;
        // A partial near or above half the sample rate would fold back as a wrong pitch, so it is
        // left out. The marimba's 9.9 partial drops out from a pitch of kSampleRate / 22.
        if (f >= kSampleRate * 0.45)
            continue;
        const double tau = partials[p].decay * decayScale;
        // A sine by recurrence (y[n] = 2 cos(w) y[n-1] - y[n-2]): exact enough for a few
        // seconds and much cheaper than calling sin for every sample of every partial.
        const double w = kTwoPi * f / kSampleRate;
        const double twoCos = 2.0 * std::cos(w);
        // Seeds the recurrence with sin(-w) and sin(0), so the first step gives 0 + sin(w) and the
        // partial starts from zero.
        double previous = -std::sin(w);
        double current = 0.0;
        const std::size_t attack = framesFor(0.0015);
        const double fall = std::exp(-1.0 / (tau * kSampleRate));
        // Stays at 1 during the attack, since only the else branch lowers it; the linear rise then
        // meets the decay at full level without a step.
        double ring = 1.0;
        for (std::size_t i = 0; i < samples.size(); ++i) {
            double level = ring;
            if (i < attack)
                level = static_cast<double>(i) / static_cast<double>(attack);
            else
                ring *= fall;
            samples[i] += static_cast<float>(partials[p].level * velocity * level * current);
            const double next = twoCos * current - previous;
            previous = current;
            current = next;
        }
    }
    // The last few milliseconds fade out, so a cut ring never clicks.
    const std::size_t fade = std::min<std::size_t>(framesFor(0.02), samples.size());
    for (std::size_t i = 0; i < fade; ++i)
        samples[samples.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(fade);
}

} // namespace

// Twelve steps double the frequency, so 81 gives 880 Hz and 57 gives 220 Hz. Fractions give
// pitches between the keys.
double midiToHz(double midi) { return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0); }

Instrument::Instrument(Kind kind, std::uint64_t seed) : kind_(kind), seed_(seed) {}

// Like the other setters, returns the object itself for chaining. When the chain starts from a
// temporary, copy the result: a reference to it would dangle after the statement.
Instrument& Instrument::setGain(float gain)
{
    gain_ = gain;
    return *this;
}

// Only stored and handed back by pan(); note() renders mono and does not read it.
Instrument& Instrument::setPan(float pan)
{
    pan_ = pan;
    return *this;
}

Instrument& Instrument::setBrightness(double brightness)
{
    brightness_ = brightness;
    return *this;
}

Instrument& Instrument::setWaveform(Waveform waveform)
{
    waveform_ = waveform;
    return *this;
}

Instrument& Instrument::setDecay(double scale)
{
    decay_ = scale;
    return *this;
}

// Pitch matters to the held kinds, pluck, marimba, bell and tom; the remaining kinds do not use
// hz.
Buffer Instrument::note(double midi, double seconds, float velocity) const
{
    const double hz = midiToHz(midi);
    // The floor keeps the gate above zero, because Sweep divides by it.
    const double gate = std::max(seconds, 0.01);
    const float level = velocity * gain_;
    // Velocity shifts the seed, so hits of different strength get different noise: 0.5 adds 500.
    // Velocity must not be negative, as converting a negative float of that size to unsigned is
    // undefined.
    Noise noise(NoiseColour::White, seed_ + static_cast<std::uint64_t>(velocity * 1000.0f));

    switch (kind_) {
    case Kind::Bass: {
        const Envelope env(0.004, 0.18, 0.55, 0.04 * decay_);
        Buffer out = Buffer::ofSeconds(1, env.length(gate));
        Oscillator saw(Waveform::Saw);
        Oscillator sub(Waveform::Sine);
        StateVariableFilter lowpass(StateVariableFilter::Mode::LowPass, 800.0, 1.3);
        auto s = out.channel(0);
        for (std::size_t i = 0; i < s.size(); ++i) {
            const double t = static_cast<double>(i) / kSampleRate;
            // The cutoff is refreshed every 16th sample, a fine step beside the 70 ms sweep. Index
            // 0 counts, so the constructor's 800 Hz is replaced before the first sample; the value
            // falls from 1960 towards 260 Hz, times brightness_.
            if (i % 16 == 0)
                lowpass.setCutoff(brightness_ * (260.0 + 1700.0 * std::exp(-t / 0.07)));
            const double x = lowpass.process(saw.next(hz)) * 0.8 + sub.next(hz) * 0.6;
            // Saturation comes before the envelope and level, so the drive neither weakens as the
            // note fades nor depends on velocity.
            s[i] = static_cast<float>(std::tanh(1.4 * x) * env.at(t, gate) * level);
        }
        return out;
    }
    case Kind::Lead: {
        const Envelope env(0.008, 0.25, 0.7, 0.09 * decay_);
        Buffer out = Buffer::ofSeconds(1, env.length(gate));
        Oscillator a(waveform_);
        Oscillator b(waveform_, 0.37);
        StateVariableFilter lowpass(StateVariableFilter::Mode::LowPass, 3000.0, 0.9);
        auto s = out.channel(0);
        for (std::size_t i = 0; i < s.size(); ++i) {
            const double t = static_cast<double>(i) / kSampleRate;
            // Vibrato waits 0.15 s, then takes 0.2 s to reach its full 0.6 percent: at t = 0.25
            // the depth is 0.003, a swing of 1.32 Hz either side of 440.
            const double depth = std::clamp((t - 0.15) / 0.2, 0.0, 1.0) * 0.006;
            const double f = hz * (1.0 + depth * std::sin(kTwoPi * 5.6 * t));
            if (i % 16 == 0)
                lowpass.setCutoff(brightness_ * (1800.0 + 2600.0 * std::exp(-t / 0.12)));
            const double x = (a.next(f * cents(-6)) + b.next(f * cents(6))) * 0.5;
            s[i] = static_cast<float>(lowpass.process(static_cast<float>(x)) * env.at(t, gate) * level);
        }
        return out;
    }
    case Kind::Pad: {
        const Envelope env(0.35, 0.6, 0.8, 0.5 * decay_);
        Buffer out = Buffer::ofSeconds(1, env.length(gate));
        Oscillator voices[3] = {Oscillator(Waveform::Saw, 0.0), Oscillator(Waveform::Saw, 0.31),
                                Oscillator(Waveform::Saw, 0.67)};
        // The offsets are uneven, so the outer saws beat against the middle one at different
        // rates.
        const double detune[3] = {cents(-9), 1.0, cents(8)};
        Oscillator low(Waveform::Triangle);
        StateVariableFilter lowpass(StateVariableFilter::Mode::LowPass, 900.0 * brightness_, 0.8);
        auto s = out.channel(0);
        for (std::size_t i = 0; i < s.size(); ++i) {
            const double t = static_cast<double>(i) / kSampleRate;
            double x = low.next(hz * 0.5) * 0.4;
            for (int v = 0; v < 3; ++v)
                x += voices[v].next(hz * detune[v]) * 0.33;
            if (i % 16 == 0)
                lowpass.setCutoff(brightness_ * (700.0 + 300.0 * std::sin(kTwoPi * 0.4 * t)));
            s[i] = static_cast<float>(lowpass.process(static_cast<float>(x)) * env.at(t, gate) * level);
        }
        return out;
    }
    case Kind::Pluck: {
        // There is no release stage: the gate only lengthens the buffer, while the strike fades at
        // its own pace. With decay_ 1 and a gate of 0.5 s the length is 0.75 s.
        const double length = 0.6 * decay_ + gate * 0.3;
        Buffer out = Buffer::ofSeconds(1, length);
        Oscillator saw(Waveform::Saw);
        Oscillator tri(Waveform::Triangle);
        StateVariableFilter lowpass(StateVariableFilter::Mode::LowPass, 4000.0, 1.1);
        auto s = out.channel(0);
        for (std::size_t i = 0; i < s.size(); ++i) {
            const double t = static_cast<double>(i) / kSampleRate;
            if (i % 16 == 0)
                lowpass.setCutoff(brightness_ * (350.0 + 5000.0 * std::exp(-t / 0.06)));
            const double x = saw.next(hz) * 0.6 + tri.next(hz * 2.0) * 0.25;
            // Falls to 0 over the last 20 ms, because the exponential alone never reaches zero and
            // would end in a click.
            const double fade = std::clamp((length - t) / 0.02, 0.0, 1.0);
            s[i] = static_cast<float>(lowpass.process(static_cast<float>(x)) *
                                      Envelope::strike(t, 0.002, 0.16 * decay_) * fade * level);
        }
        return out;
    }
    case Kind::Guitar: {
        const Envelope env(0.003, 0.35, 0.55, 0.05 * decay_);
        Buffer out = Buffer::ofSeconds(1, env.length(gate));
        Oscillator a(Waveform::Saw);
        Oscillator b(Waveform::Saw, 0.5);
        StateVariableFilter lowpass(StateVariableFilter::Mode::LowPass, 2200.0 * brightness_, 0.9);
        StateVariableFilter body(StateVariableFilter::Mode::HighPass, 90.0, 0.7);
        auto s = out.channel(0);
        for (std::size_t i = 0; i < s.size(); ++i) {
            const double t = static_cast<double>(i) / kSampleRate;
            const double x = (a.next(hz * cents(-7)) + b.next(hz * cents(7))) * 0.5;
            // Both saws pass through one tanh together, so they distort each other too. The
            // high-pass then runs before the low-pass, which softens the added harmonics.
            const double driven = std::tanh(4.0 * x);
            s[i] = static_cast<float>(lowpass.process(body.process(static_cast<float>(driven))) * 0.6 *
                                      env.at(t, gate) * level);
        }
        return out;
    }
    case Kind::Brass: {
        const Envelope env(0.05, 0.3, 0.8, 0.12 * decay_);
        Buffer out = Buffer::ofSeconds(1, env.length(gate));
        Oscillator saw(Waveform::Saw);
        StateVariableFilter lowpass(StateVariableFilter::Mode::LowPass, 600.0, 1.6);
        auto s = out.channel(0);
        for (std::size_t i = 0; i < s.size(); ++i) {
            const double t = static_cast<double>(i) / kSampleRate;
            // One value drives both loudness and cutoff, so the tone closes as the note fades:
            // 1800 Hz at the peak, 1500 Hz at the 0.8 sustain, times brightness_.
            const float e = env.at(t, gate);
            const double depth = std::clamp((t - 0.2) / 0.25, 0.0, 1.0) * 0.012;
            const double f = hz * (1.0 + depth * std::sin(kTwoPi * 5.0 * t));
            if (i % 16 == 0)
                lowpass.setCutoff(brightness_ * (300.0 + 1500.0 * e));
            s[i] = static_cast<float>(lowpass.process(saw.next(f)) * e * level);
        }
        return out;
    }
    case Kind::Marimba: {
        static constexpr Partial partials[] = {{1.0, 1.0, 0.45}, {4.0, 0.3, 0.08}, {9.9, 0.08, 0.025}};
        // Higher bars ring shorter.
        const double scale = decay_ * std::clamp(std::pow(440.0 / hz, 0.5), 0.4, 1.6);
        // Five time constants of the slowest partial. With decay_ 1, a 1760 Hz note has scale 0.5
        // and lasts 1.125 s; at 110 Hz the factor 2 is clamped to 1.6, giving 3.6 s.
        Buffer out = Buffer::ofSeconds(1, 0.45 * scale * 5.0);
        strike(out, hz, partials, 3, scale, level);
        // The mallet: a soft, short knock.
        OnePoleFilter knock(OnePoleFilter::Mode::LowPass, 2500.0);
        auto s = out.channel(0);
        // The knock fades linearly to nothing within 6 ms; the min covers a buffer shorter than
        // that, which a tiny decay_ can produce.
        for (std::size_t i = 0; i < std::min<std::size_t>(s.size(), framesFor(0.006)); ++i)
            s[i] += knock.process(noise.next()) * 0.25f * level * (1.0f - static_cast<float>(i) / framesFor(0.006));
        return out;
    }
    case Kind::Bell: {
        static constexpr Partial partials[] = {{0.5, 0.5, 1.6}, {1.0, 1.0, 1.2}, {2.0, 0.45, 0.7},
                                               {2.76, 0.4, 0.5}, {4.07, 0.25, 0.3}, {5.4, 0.15, 0.18}};
        // After 4.8 * decay_ seconds the lowest partial has run only three time constants and
        // still holds about 5 percent, so the closing fade in strike() is needed here.
        Buffer out = Buffer::ofSeconds(1, 1.2 * decay_ * 4.0);
        strike(out, hz, partials, 6, decay_, level * 0.6f);
        return out;
    }
    case Kind::Kick: {
        Buffer out = Buffer::ofSeconds(1, 0.45);
        Oscillator body(Waveform::Sine);
        OnePoleFilter click(OnePoleFilter::Mode::HighPass, 1500.0);
        auto s = out.channel(0);
        for (std::size_t i = 0; i < s.size(); ++i) {
            const double t = static_cast<double>(i) / kSampleRate;
            // The pitch drops from 168 Hz at the hit to about 92 Hz after 30 ms, then settles near
            // 48 Hz.
            const double f = 48.0 + 120.0 * std::exp(-t / 0.03);
            double x = body.next(f) * Envelope::strike(t, 0.001, 0.16);
            x += click.process(noise.next()) * Envelope::strike(t, 0.0005, 0.003) * 0.5;
            const double fade = std::clamp((0.45 - t) / 0.05, 0.0, 1.0);
            s[i] = static_cast<float>(std::tanh(1.5 * x) * fade * level);
        }
        return out;
    }
    case Kind::Snare: {
        Buffer out = Buffer::ofSeconds(1, 0.4);
        Oscillator tone(Waveform::Sine);
        StateVariableFilter hiss(StateVariableFilter::Mode::HighPass, 1400.0 * brightness_, 0.7);
        auto s = out.channel(0);
        for (std::size_t i = 0; i < s.size(); ++i) {
            const double t = static_cast<double>(i) / kSampleRate;
            const double body = tone.next(185.0 + 60.0 * std::exp(-t / 0.01)) * Envelope::strike(t, 0.001, 0.045);
            const double rattle = hiss.process(noise.next()) * Envelope::strike(t, 0.001, 0.09);
            const double fade = std::clamp((0.4 - t) / 0.05, 0.0, 1.0);
            s[i] = static_cast<float>((body * 0.6 + rattle * 0.7) * fade * level);
        }
        return out;
    }
    case Kind::HiHat:
    case Kind::OpenHat: {
        // Also sets the buffer length: six time constants give 0.15 s closed and 0.96 s open,
        // leaving about 0.25 percent for the fade to remove.
        const double decay = kind_ == Kind::HiHat ? 0.025 : 0.16;
        Buffer out = Buffer::ofSeconds(1, decay * 6.0);
        StateVariableFilter high(StateVariableFilter::Mode::HighPass, 7000.0 * brightness_, 0.9);
        StateVariableFilter sheen(StateVariableFilter::Mode::BandPass, 10000.0, 1.5);
        auto s = out.channel(0);
        for (std::size_t i = 0; i < s.size(); ++i) {
            const double t = static_cast<double>(i) / kSampleRate;
            // Drawn once and fed to both filters, so they shape the same noise rather than two
            // unrelated layers.
            const float n = noise.next();
            const double x = high.process(n) * 0.6 + sheen.process(n) * 0.5;
            const double fade = std::clamp((decay * 6.0 - t) / 0.01, 0.0, 1.0);
            s[i] = static_cast<float>(x * Envelope::strike(t, 0.0005, decay) * fade * level);
        }
        return out;
    }
    case Kind::Clap: {
        Buffer out = Buffer::ofSeconds(1, 0.35);
        StateVariableFilter band(StateVariableFilter::Mode::BandPass, 1200.0 * brightness_, 1.4);
        auto s = out.channel(0);
        for (std::size_t i = 0; i < s.size(); ++i) {
            const double t = static_cast<double>(i) / kSampleRate;
            // The tail, starting 20 ms in. strike() returns 0 for negative time, so this and the
            // later hits stay silent until their moment.
            double e = Envelope::strike(t - 0.02, 0.001, 0.07);
            // The hits merge by taking the loudest, not the sum, so e stays at or below 1. At 9 ms
            // the first is down to about 0.18 as the second starts.
            for (double hit : {0.0, 0.009, 0.017})
                e = std::max(e, static_cast<double>(Envelope::strike(t - hit, 0.0005, 0.005)));
            const double fade = std::clamp((0.35 - t) / 0.03, 0.0, 1.0);
            s[i] = static_cast<float>(band.process(noise.next()) * e * fade * level * 1.4);
        }
        return out;
    }
    case Kind::Shaker: {
        Buffer out = Buffer::ofSeconds(1, 0.12);
        StateVariableFilter band(StateVariableFilter::Mode::HighPass, 5000.0 * brightness_, 0.8);
        auto s = out.channel(0);
        for (std::size_t i = 0; i < s.size(); ++i) {
            const double t = static_cast<double>(i) / kSampleRate;
            // The inner max holds the exponential at 1 through the 12 ms rise; the level then
            // falls to about 0.37 at 37 ms.
            const double e = std::min(1.0, t / 0.012) * std::exp(-std::max(0.0, t - 0.012) / 0.025);
            const double fade = std::clamp((0.12 - t) / 0.01, 0.0, 1.0);
            s[i] = static_cast<float>(band.process(noise.next()) * e * fade * level * 0.7);
        }
        return out;
    }
    case Kind::Tom: {
        const double length = 0.55 * decay_;
        Buffer out = Buffer::ofSeconds(1, length);
        Oscillator body(Waveform::Sine);
        OnePoleFilter skin(OnePoleFilter::Mode::LowPass, 3000.0 * brightness_);
        auto s = out.channel(0);
        for (std::size_t i = 0; i < s.size(); ++i) {
            const double t = static_cast<double>(i) / kSampleRate;
            // Starts at 1.5 times the pitch and settles on hz.
            const double f = hz * (1.0 + 0.5 * std::exp(-t / 0.025));
            double x = body.next(f) * Envelope::strike(t, 0.001, 0.13 * decay_);
            x += skin.process(noise.next()) * Envelope::strike(t, 0.0005, 0.012) * 0.35;
            const double fade = std::clamp((length - t) / 0.04, 0.0, 1.0);
            s[i] = static_cast<float>(std::tanh(1.3 * x) * fade * level);
        }
        return out;
    }
    case Kind::Crash: {
        const double length = 2.4 * decay_;
        Buffer out = Buffer::ofSeconds(1, length);
        StateVariableFilter high(StateVariableFilter::Mode::HighPass, 3500.0 * brightness_, 0.7);
        StateVariableFilter shimmer(StateVariableFilter::Mode::BandPass, 7500.0 * brightness_, 0.9);
        auto s = out.channel(0);
        for (std::size_t i = 0; i < s.size(); ++i) {
            const double t = static_cast<double>(i) / kSampleRate;
            const float n = noise.next();
            // A bright splash at the hit over a long, darker wash.
            const double splash = Envelope::strike(t, 0.0005, 0.06);
            // Only the wash follows decay_; the splash keeps its 60 ms.
            const double wash = Envelope::strike(t, 0.004, 0.55 * decay_);
            const double x = high.process(n) * (0.5 * wash + 0.6 * splash) + shimmer.process(n) * 0.45 * wash;
            const double fade = std::clamp((length - t) / 0.08, 0.0, 1.0);
            s[i] = static_cast<float>(x * fade * level);
        }
        return out;
    }
    case Kind::Sweep: {
        // The extra 30 ms matches the fade below, so the level peaks at the gate and drops after
        // it.
        const double length = gate + 0.03;
        Buffer out = Buffer::ofSeconds(1, length);
        StateVariableFilter band(StateVariableFilter::Mode::BandPass, 400.0, 2.5);
        auto s = out.channel(0);
        for (std::size_t i = 0; i < s.size(); ++i) {
            const double t = static_cast<double>(i) / kSampleRate;
            // Progress through the build-up, stopped at 1 while the tail fades. The power below
            // moves the cutoff by equal ratios in equal time: 300 Hz at the start, about 1643 Hz
            // half way and 9000 Hz at the gate, times brightness_.
            const double x = std::min(t / gate, 1.0);
            if (i % 16 == 0)
                band.setCutoff(brightness_ * 300.0 * std::pow(30.0, x));
            const double rise = 0.15 + 0.85 * x * x;
            const double fade = std::clamp((length - t) / 0.03, 0.0, 1.0);
            s[i] = static_cast<float>(band.process(noise.next()) * rise * fade * level);
        }
        return out;
    }
    }
    // Every Kind returns inside the switch, so only a value outside the enum gets this empty
    // buffer. Having no default lets compilers warn when a new kind lacks a case.
    return Buffer(1, 0);
}

} // namespace sfxgen
