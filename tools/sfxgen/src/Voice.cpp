/*
 * Synthesises syllables sample by sample: a sawtooth buzz and white noise are shaped by envelopes,
 * summed, and sent through three parallel band-passes whose centres glide between two vowels.
 * Oscillator, filters and noise are made anew in each speak() call. Only the syllable count
 * carries over, so the order of the calls affects the sound.
 */
#include "Voice.h"

#include "Noise.h"
#include "OnePoleFilter.h"
#include "Oscillator.h"
#include "StateVariableFilter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace sfxgen {

Voice::Voice(std::uint64_t seed) : seed_(seed) {}

void Voice::speak(Buffer& out, const Syllable& s)
{
    // Gives each syllable its own noise and jitter, while the same seed and order of calls repeat
    // the same sound.
    const std::uint64_t seed = seed_ + 7919 * ++count_;
    Random random(seed);
    Noise aspiration(NoiseColour::White, seed ^ 0xA5A5);
    Oscillator glottis(Waveform::Saw);
    OnePoleFilter tilt(OnePoleFilter::Mode::LowPass, 900.0);
    StateVariableFilter formant1(StateVariableFilter::Mode::BandPass, s.from.f1, 8.0);
    StateVariableFilter formant2(StateVariableFilter::Mode::BandPass, s.from.f2, 11.0);
    StateVariableFilter formant3(StateVariableFilter::Mode::BandPass, s.from.f3, 16.0);

    // The extra 0.06 s leaves room for the breath to fade and the formants to ring after voicing
    // ends.
    const double total = s.breath + s.duration + 0.06;
    const std::size_t frames = framesFor(total);
    const auto first = static_cast<std::ptrdiff_t>(framesFor(s.start));
    double jitter = 0.0;
    double shimmer = 1.0;
    double jitterTarget = 0.0;
    double shimmerTarget = 1.0;
    const double voiceEnd = s.breath + s.duration;

    for (std::size_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        const double v = t - s.breath; // time since voicing began

        // Voicing: quick onset, rounded end.
        double voiced = 0.0;
        if (v >= 0.0 && t < voiceEnd) {
            // Ramps up over 18 ms, then fades along a quarter cosine over the last 35 %: a
            // duration of 0.2 s starts fading at 0.13 s.
            voiced = std::min(1.0, v / 0.018);
            const double tail = s.duration * 0.35;
            if (v > s.duration - tail)
                voiced *= std::max(0.0, std::cos((v - (s.duration - tail)) / tail * std::numbers::pi / 2.0));
        } else if (t >= voiceEnd) {
            voiced = 0.0;
        }
        // Breath: rises through the "h", fades as the vowel takes over.
        double breath = 0.0;
        if (s.breath > 0.0) {
            if (t < s.breath)
                breath = t / s.breath;
            else
                breath = std::exp(-(t - s.breath) / 0.04);
        }

        // Every few milliseconds the strain wanders a little; glide there, so it never clicks.
        if (s.roughness > 0.0 && random.chance(0.004)) {
            jitterTarget = random.bipolar() * 0.05 * s.roughness;
            shimmerTarget = 1.0 - random.uniform() * 0.5 * s.roughness;
        }
        // Closes 1 % of the gap per sample, a time constant of about 100 samples.
        jitter += (jitterTarget - jitter) * 0.01;
        shimmer += (shimmerTarget - shimmer) * 0.01;
        const double vibrato = 1.0 + 0.012 * std::sin(2.0 * std::numbers::pi * 5.5 * t);
        // The contour is held at its start during the breath, as v is negative there.
        const double f0 = s.pitch.at(std::max(v, 0.0)) * (1.0 + jitter) * vibrato;

        // The buzz runs through the breath too; voiced keeps it silent until then.
        const double buzz = tilt.process(glottis.next(f0)) * 3.0;
        const double noise = aspiration.next();
        const double excitation =
            buzz * voiced * shimmer + noise * (breath * 0.9 + voiced * s.breathiness * 0.35);

        // A syllable without voicing stays on its first vowel instead of dividing by zero.
        const double x = s.duration > 0.0 ? std::clamp(v / s.duration, 0.0, 1.0) : 0.0;
        formant1.setCutoff(s.from.f1 + (s.to.f1 - s.from.f1) * x);
        formant2.setCutoff(s.from.f2 + (s.to.f2 - s.from.f2) * x);
        formant3.setCutoff(s.from.f3 + (s.to.f3 - s.from.f3) * x);
        const auto in = static_cast<float>(excitation);
        const double sample = formant1.process(in) * 1.0 + formant2.process(in) * 0.55 + formant3.process(in) * 0.3;
        out.add(0, first + static_cast<std::ptrdiff_t>(i), static_cast<float>(sample * s.loudness));
    }
}

} // namespace sfxgen
