// Effects: short mono one-shots for things that happen in play.

#include "Delay.h"
#include "Instrument.h"
#include "Layers.h"
#include "Noise.h"
#include "Oscillator.h"
#include "Recipes.h"
#include "StateVariableFilter.h"
#include "Voice.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace sfxgen::recipes {

namespace {

using Mode = StateVariableFilter::Mode;
constexpr double kTwoPi = 2.0 * std::numbers::pi;

// framesFor gives 0 for a negative time, so this offset can't point before the clip's start.
std::ptrdiff_t at(double seconds) { return static_cast<std::ptrdiff_t>(framesFor(seconds)); }

// Takes one draw from the clip's random source, so each noise generator gets its own seed. Draws
// come in sequence: adding a layer in the middle of a recipe changes the random values of what
// follows.
std::uint64_t seedOf(Random& random) { return random.nextBits(); }

/// Water droplets after an impact: small rising bubbles, thinning out over time.
void droplets(Buffer& out, Random& random, int count, double from, double to, float gain)
{
    for (int i = 0; i < count; ++i) {
        const double x = random.uniform();
        // With from 0.05 and to 0.85, x = 0.5 gives 0.25 s. The same x also sets the gain, down to
        // 0.4 of the drawn level at x = 1, so late droplets are quieter.
        const double time = from + (to - from) * x * x; // denser at the start
        const double hz = random.range(900.0, 3200.0);
        const Buffer drop = layers::bubble(hz, random.range(1.4, 2.6), random.range(0.006, 0.022));
        out.mixMono(drop, at(time), gain * static_cast<float>(random.range(0.3, 1.0) * (1.0 - 0.6 * x)));
    }
}

Buffer marimbaTone(double midi)
{
    // The fixed length gives each marimba clip the same 1.2 s; mixMono drops what rings past it.
    Buffer out = Buffer::ofSeconds(1, 1.2);
    const Instrument bar = Instrument(Instrument::Kind::Marimba, 77).setDecay(0.7);
    out.mixMono(bar.note(midi, 0.3, 1.0f), 0, 1.0f);
    return out;
}

} // namespace

// The layers are summed without regard to full scale, since renderClip normalises the result
// afterwards.
Buffer bubbling(Random& random)
{
    Buffer out = Buffer::ofSeconds(1, 1.6);
    // A breath of bubbles from the regulator: a dense burst that trails off.
    for (int i = 0; i < 55; ++i) {
        const double x = random.uniform();
        const double time = 0.02 + 1.25 * x * x;
        const double size = random.uniform(); // big bubbles are low and loud
        // One draw ties pitch and level together: size 0 gives 1300 Hz at gain 0.4, size 1 gives
        // 350 Hz at gain 1.0, before the fall with x.
        const Buffer b = layers::bubble(1300.0 - 950.0 * size, random.range(1.3, 2.2), 0.012 + 0.035 * size);
        out.mixMono(b, at(time), static_cast<float>((0.4 + 0.6 * size) * (1.0 - 0.5 * x)));
    }
    layers::NoiseBurst gurgle;
    gurgle.colour = NoiseColour::Brown;
    gurgle.mode = Mode::LowPass;
    gurgle.cutoff = Ramp::glide(700.0, 250.0, 1.4);
    gurgle.attack = 0.08;
    gurgle.decay = 0.45;
    gurgle.length = 1.55;
    gurgle.seed = seedOf(random);
    out.mixMono(layers::noiseBurst(gurgle), 0, 0.5f);
    return out;
}

Buffer evilLaugh(Random& random)
{
    Buffer out = Buffer::ofSeconds(1, 1.95);
    Voice voice(seedOf(random));
    // "Mwa-"
    Syllable mwa;
    mwa.start = 0.02;
    mwa.duration = 0.38;
    // The key times are seconds within the syllable; the last one, 0.38, equals duration, so the
    // two must change together.
    mwa.pitch = Ramp({{0.0, 105.0}, {0.12, 150.0}, {0.38, 120.0}});
    mwa.from = Vowel::u();
    mwa.to = Vowel::a();
    mwa.roughness = 0.35;
    mwa.breathiness = 0.15;
    voice.speak(out, mwa);
    // "-ha-ha-ha-ha", each step a little lower, then a long falling "haaa".
    const double pitches[4] = {168.0, 156.0, 145.0, 134.0};
    for (int k = 0; k < 4; ++k) {
        Syllable ha;
        // Starts at 0.46, 0.65, 0.84 and 1.03 s. Breath and duration add up to 0.165 s, which fits
        // in the step of 0.19 s and leaves a short gap.
        ha.start = 0.46 + 0.19 * k;
        ha.breath = 0.045;
        ha.duration = 0.12;
        // Each one falls by 12%: the first goes from 168 to about 148 Hz, below the 156 Hz where
        // the next begins, so the pitch jumps up again at each onset.
        ha.pitch = Ramp::glide(pitches[k], pitches[k] * 0.88, 0.12);
        ha.roughness = 0.4;
        ha.breathiness = 0.3;
        ha.loudness = 1.0f - 0.06f * static_cast<float>(k);
        voice.speak(out, ha);
    }
    Syllable last;
    last.start = 1.23;
    last.breath = 0.05;
    last.duration = 0.5;
    last.pitch = Ramp({{0.0, 128.0}, {0.1, 122.0}, {0.5, 82.0}});
    last.to = Vowel::uh();
    last.roughness = 0.6;
    last.breathiness = 0.35;
    last.loudness = 0.9f;
    voice.speak(out, last);
    // A dark little room around the voice.
    Delay room(0.09, 0.25, 0.15, 2500.0);
    room.process(out.channel(0));
    return out;
}

Buffer golpeTierra(Random& random)
{
    Buffer out = Buffer::ofSeconds(1, 0.9);
    out.mixMono(layers::thump(115.0, 38.0, 0.09, 0.15), 0, 1.0f);
    layers::NoiseBurst dirt;
    dirt.colour = NoiseColour::Brown;
    dirt.mode = Mode::LowPass;
    dirt.cutoff = Ramp::glide(1400.0, 200.0, 0.3);
    dirt.decay = 0.12;
    dirt.length = 0.7;
    dirt.seed = seedOf(random);
    out.mixMono(layers::noiseBurst(dirt), 0, 0.9f);
    layers::NoiseBurst crack;
    crack.mode = Mode::HighPass;
    crack.cutoff = Ramp::glide(3000.0, 3000.0, 1.0);
    crack.attack = 0.0005;
    crack.decay = 0.007;
    crack.length = 0.04;
    crack.seed = seedOf(random);
    out.mixMono(layers::noiseBurst(crack), 0, 0.5f);
    // Clods and gravel falling back.
    for (int i = 0; i < 14; ++i) {
        const double x = random.uniform();
        const double time = 0.05 + 0.55 * x;
        const Buffer tick = layers::click(random.range(1200.0, 4000.0), random.range(0.003, 0.008), seedOf(random));
        // A click at x = 1, 0.6 s in, keeps 0.3 of its drawn level, so the debris dies down.
        out.mixMono(tick, at(time), static_cast<float>(random.range(0.15, 0.4) * (1.0 - 0.7 * x)));
    }
    return out;
}

// The stream is written into the samples first and the droplets are added on top. The reverse
// order would lose the droplets, since the loop assigns rather than adds.
Buffer fuente(Random& random)
{
    const double length = 2.0;
    Buffer out = Buffer::ofSeconds(1, length);
    Noise hiss(NoiseColour::White, seedOf(random));
    Noise low(NoiseColour::Brown, seedOf(random));
    StateVariableFilter spray(Mode::BandPass, 1600.0, 0.8);
    StateVariableFilter soften(Mode::LowPass, 6000.0, 0.7);
    StateVariableFilter gurgle(Mode::LowPass, 450.0, 1.0);
    auto s = out.channel(0);
    double flutter = 1.0;
    double flutterTarget = 1.0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        // Falling water splashes irregularly: the level wanders to a new value every few milliseconds.
        if (random.chance(0.004))
            flutterTarget = random.range(0.3, 1.4);
        // Moves 0.3% of the remaining distance per frame, a time constant of about 333 frames or
        // 7.6 ms, so a new target changes the level without a step.
        flutter += (flutterTarget - flutter) * 0.003;
        // Rises over the first 0.15 s and falls over the last 0.45 s: at t = 1.775 the second
        // factor is 0.5. The clamp holds it at 1 before the fall starts.
        const double level = std::min(1.0, t / 0.15) * std::clamp((length - t) / 0.45, 0.0, 1.0);
        // Filtered once and used twice below, since a second process call in the same frame would
        // advance the filter's state.
        const float n = soften.process(hiss.next());
        s[i] = static_cast<float>((spray.process(n) * flutter + n * 0.08 + gurgle.process(low.next()) * 0.6) * level);
    }
    // Droplets and bubbles all through the stream.
    for (int i = 0; i < 130; ++i) {
        const double time = random.range(0.05, length - 0.4);
        const bool bubble = random.chance(0.3);
        const Buffer drop = bubble ? layers::bubble(random.range(400.0, 900.0), random.range(1.3, 1.8), random.range(0.015, 0.03))
                                   : layers::bubble(random.range(900.0, 3200.0), random.range(1.2, 1.9), random.range(0.005, 0.015));
        out.mixMono(drop, at(time), static_cast<float>(random.range(0.2, 0.6)));
    }
    return out;
}

Buffer realisticPunch(Random& random)
{
    Buffer out = Buffer::ofSeconds(1, 0.4);
    out.mixMono(layers::thump(150.0, 55.0, 0.04, 0.07), 0, 1.0f);
    layers::NoiseBurst body;
    body.colour = NoiseColour::Pink;
    body.mode = Mode::LowPass;
    body.cutoff = Ramp::glide(1800.0, 500.0, 0.08);
    body.attack = 0.001;
    body.decay = 0.04;
    body.length = 0.3;
    body.seed = seedOf(random);
    out.mixMono(layers::noiseBurst(body), 0, 0.8f);
    layers::NoiseBurst slap;
    slap.mode = Mode::BandPass;
    slap.cutoff = Ramp::glide(2600.0, 1800.0, 0.02);
    slap.q = 0.9;
    slap.attack = 0.0004;
    slap.decay = 0.01;
    slap.length = 0.06;
    slap.seed = seedOf(random);
    out.mixMono(layers::noiseBurst(slap), 0, 0.9f);
    // Cloth rustle just after the impact.
    layers::NoiseBurst rustle;
    rustle.mode = Mode::BandPass;
    rustle.cutoff = Ramp::glide(4000.0, 3000.0, 0.1);
    rustle.q = 0.7;
    rustle.attack = 0.005;
    rustle.decay = 0.03;
    rustle.length = 0.15;
    rustle.seed = seedOf(random);
    out.mixMono(layers::noiseBurst(rustle), at(0.012), 0.15f);
    // Comes after all the layers so that it acts on their sum: small values grow by 1.3 while a
    // sum of 2 comes out at 0.99, which rounds off the peaks.
    for (float& x : out.channel(0))
        x = static_cast<float>(std::tanh(1.3 * x));
    return out;
}

Buffer whale(Random& random)
{
    const double length = 2.0;
    Buffer out = Buffer::ofSeconds(1, length);
    const Ramp pitch({{0.0, 170.0}, {0.45, 250.0}, {1.05, 310.0}, {1.45, 205.0}});
    Oscillator tone(Waveform::Triangle);
    Oscillator overtone(Waveform::Sine);
    Noise breath(NoiseColour::Pink, seedOf(random));
    StateVariableFilter formantLow(Mode::BandPass, 600.0, 2.5);
    StateVariableFilter formantHigh(Mode::BandPass, 1500.0, 3.0);
    StateVariableFilter water(Mode::LowPass, 2200.0, 0.7);
    auto s = out.channel(0);
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        // Vibrato of 1.5% at 3.2 Hz: around 310 Hz the pitch swings by about 4.7 Hz either way.
        const double f = pitch.at(t) * (1.0 + 0.015 * std::sin(kTwoPi * 3.2 * t));
        // Full from 0.3 to 1.1 s and silent from 1.55 s, which leaves the last 0.45 s to the
        // echoes.
        const double swell = std::min(1.0, t / 0.3) * std::clamp((1.55 - t) / 0.45, 0.0, 1.0);
        const double x = tone.next(f) * 0.7 + overtone.next(f * 2.01) * 0.25 + breath.next() * 0.08;
        const auto in = static_cast<float>(x);
        const double shaped = x * 0.5 + formantLow.process(in) * 0.8 + formantHigh.process(in) * 0.4;
        s[i] = static_cast<float>(water.process(static_cast<float>(shaped)) * swell);
    }
    // Echoes off the sea floor.
    Delay echo(0.23, 0.35, 0.35, 1500.0);
    // The echo comes after the swell, which would otherwise fade the repeats too. The call ends at
    // 1.55 s, so its first repeat ends at about 1.78 s, inside the closing fade.
    echo.process(out.channel(0));
    out.fadeEdges(0.0, 0.3); // let the echoes die away rather than stop
    return out;
}

Buffer glassCrash(Random& random)
{
    Buffer out = Buffer::ofSeconds(1, 1.3);
    layers::NoiseBurst impact;
    impact.mode = Mode::HighPass;
    impact.cutoff = Ramp::glide(2500.0, 4000.0, 0.1);
    impact.attack = 0.0008;
    impact.decay = 0.06;
    impact.length = 0.4;
    impact.seed = seedOf(random);
    out.mixMono(layers::noiseBurst(impact), 0, 0.9f);
    layers::NoiseBurst crunch;
    crunch.colour = NoiseColour::Pink;
    crunch.cutoff = Ramp::glide(1500.0, 1500.0, 1.0);
    crunch.q = 1.0;
    crunch.decay = 0.05;
    crunch.length = 0.3;
    crunch.seed = seedOf(random);
    out.mixMono(layers::noiseBurst(crunch), 0, 0.6f);
    // Shards: bright inharmonic rings, a dense shatter and then pieces landing.
    for (int i = 0; i < 40; ++i) {
        const bool shatter = i < 18;
        // The first 18 shards fall within 0.12 s; the other 22 spread out to 1.0 s, crowded early
        // by the square: a draw of 0.5 gives 0.325 s.
        const double time = shatter ? random.range(0.0, 0.12) : 0.1 + 0.9 * std::pow(random.uniform(), 2.0);
        const double hz = random.range(2200.0, 6500.0);
        const Buffer shard =
            layers::metal(hz, {1.0, 1.52, 2.37, 3.11}, random.range(0.015, 0.07), seedOf(random));
        const double fall = shatter ? 1.0 : 1.0 - 0.7 * (time - 0.1);
        out.mixMono(shard, at(time), static_cast<float>(random.range(0.2, 0.5) * fall));
    }
    return out;
}

Buffer electric(Random& random)
{
    const double length = 1.0;
    Buffer out = Buffer::ofSeconds(1, length);
    Oscillator hum(Waveform::Saw);
    Oscillator growl(Waveform::Square);
    Noise crackle(NoiseColour::White, seedOf(random));
    StateVariableFilter buzzBand(Mode::BandPass, 1800.0, 1.2);
    StateVariableFilter sparks(Mode::HighPass, 3500.0, 0.8);
    auto s = out.channel(0);
    double gate = 1.0;
    double sparkLevel = 0.0;
    // Zero makes the first frame draw a gate level, so the starting value of gate above is never
    // heard.
    std::size_t nextChange = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        if (i >= nextChange) {
            // The arc flickers: the level jumps every few milliseconds, sparks crack now and then.
            gate = random.range(0.25, 1.0);
            if (random.chance(0.35))
                sparkLevel = random.range(0.5, 1.0);
            nextChange = i + framesFor(random.range(0.004, 0.03));
        }
        // Halves the spark in about 462 frames, some 10 ms, so that it dies away as a short crack.
        sparkLevel *= 0.9985;
        const double jitter = 1.0 + 0.03 * random.bipolar();
        // After 0.7 s the pitch sinks from 118 Hz to 0.4 of it: about 75 Hz at 0.85 s and 47 Hz at
        // the end, before jitter.
        const double f = 118.0 * jitter * (t > 0.7 ? std::pow(0.4, (t - 0.7) / 0.3) : 1.0);
        // The factor of 5 drives the mix far into tanh, which flattens the tops and adds harmonics
        // for buzzBand to pick out.
        const double raw = std::tanh(5.0 * (hum.next(f) * 0.6 + growl.next(f * 0.5) * 0.4));
        const auto in = static_cast<float>(raw);
        const double buzz = raw * 0.35 + buzzBand.process(in) * 0.8;
        const double level = std::min(1.0, t / 0.004) * std::clamp((length - t) / 0.25, 0.0, 1.0);
        s[i] = static_cast<float>((buzz * gate + sparks.process(crackle.next()) * sparkLevel * 0.9) * level);
    }
    return out;
}

Buffer waterMovement(Random& random)
{
    const double length = 1.3;
    Buffer out = Buffer::ofSeconds(1, length);
    Noise noise(NoiseColour::Pink, seedOf(random));
    Noise slosh(NoiseColour::Brown, seedOf(random));
    const Ramp sweep({{0.0, 300.0}, {0.45, 1500.0}, {1.2, 420.0}});
    StateVariableFilter band(Mode::BandPass, 300.0, 1.3);
    StateVariableFilter low(Mode::LowPass, 350.0, 1.0);
    auto s = out.channel(0);
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        // Setting the cutoff on every 16th frame, about 0.36 ms apart, is fine enough for a slow
        // sweep and saves work. Frame 0 is included, so the sweep applies from the start.
        if (i % 16 == 0)
            band.setCutoff(sweep.at(t));
        // A half sine over the clip that peaks at 0.65 s; the power narrows it, giving 0.59 a
        // quarter of the way in instead of 0.71. The clamp keeps the sine from going negative, for
        // which pow would return NaN.
        const double swell = std::pow(std::sin(std::numbers::pi * std::clamp(t / length, 0.0, 1.0)), 1.5);
        s[i] = static_cast<float>((band.process(noise.next()) * 1.2 + low.process(slosh.next()) * 0.5) * swell);
    }
    for (int i = 0; i < 6; ++i) {
        const Buffer b = layers::bubble(random.range(220.0, 520.0), random.range(1.3, 1.8), random.range(0.03, 0.06));
        out.mixMono(b, at(random.range(0.3, 0.9)), static_cast<float>(random.range(0.15, 0.3)));
    }
    return out;
}

// Built like golpeTierra from a thump, dull noise and a knock, all at frame 0, but half as long
// and without scattered debris.
Buffer ground(Random& random)
{
    Buffer out = Buffer::ofSeconds(1, 0.45);
    out.mixMono(layers::thump(90.0, 45.0, 0.06, 0.09), 0, 1.0f);
    layers::NoiseBurst dirt;
    dirt.colour = NoiseColour::Brown;
    dirt.mode = Mode::LowPass;
    dirt.cutoff = Ramp::glide(700.0, 150.0, 0.15);
    dirt.decay = 0.07;
    dirt.length = 0.4;
    dirt.seed = seedOf(random);
    out.mixMono(layers::noiseBurst(dirt), 0, 0.8f);
    layers::NoiseBurst knock;
    knock.colour = NoiseColour::Pink;
    knock.cutoff = Ramp::glide(900.0, 600.0, 0.02);
    knock.attack = 0.0005;
    knock.decay = 0.012;
    knock.length = 0.08;
    knock.seed = seedOf(random);
    out.mixMono(layers::noiseBurst(knock), 0, 0.5f);
    return out;
}

Buffer splash(Random& random)
{
    Buffer out = Buffer::ofSeconds(1, 1.0);
    layers::NoiseBurst burst;
    burst.mode = Mode::LowPass;
    burst.cutoff = Ramp({{0.0, 10000.0}, {0.25, 3000.0}, {0.8, 1200.0}});
    burst.q = 0.6;
    burst.attack = 0.004;
    burst.decay = 0.13;
    burst.length = 0.9;
    burst.seed = seedOf(random);
    out.mixMono(layers::noiseBurst(burst), 0, 1.0f);
    layers::NoiseBurst body;
    body.cutoff = Ramp::glide(900.0, 600.0, 0.1);
    body.q = 1.0;
    body.attack = 0.002;
    body.decay = 0.05;
    body.length = 0.3;
    body.seed = seedOf(random);
    out.mixMono(layers::noiseBurst(body), 0, 0.7f);
    out.mixMono(layers::thump(200.0, 110.0, 0.03, 0.035), 0, 0.3f);
    // Starts spread from 0.05 to 0.85 s, so the last droplet has 0.15 s left in the 1 s buffer.
    droplets(out, random, 28, 0.05, 0.85, 0.45f);
    return out;
}

Buffer valvula(Random& random)
{
    Buffer out = Buffer::ofSeconds(1, 0.85);
    // The crank creaks: stick-slip pulses exciting the ringing modes of the wheel.
    const double creakEnd = 0.48;
    // Creaks per second over the turn of the crank; the last key uses creakEnd so that the curve
    // ends with the pulses.
    const Ramp rate({{0.0, 32.0}, {0.2, 55.0}, {creakEnd, 28.0}});
    StateVariableFilter modes[3] = {StateVariableFilter(Mode::BandPass, 930.0, 22.0),
                                    StateVariableFilter(Mode::BandPass, 1870.0, 25.0),
                                    StateVariableFilter(Mode::BandPass, 3150.0, 25.0)};
    const double modeLevel[3] = {1.0, 0.6, 0.35};
    auto s = out.channel(0);
    double phase = 0.0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        float pulse = 0.0f;
        if (t < creakEnd) {
            // phase counts creaks: at 55 a second it grows by 0.00125 per frame, so a pulse falls
            // about every 802 frames.
            phase += rate.at(t) / kSampleRate;
            if (phase >= 1.0) {
                // Subtracting 1 rather than resetting keeps the fraction past the wrap, so the
                // pulse rate doesn't drift.
                phase -= 1.0;
                // The pulse is one frame long, and its height follows a half sine that peaks at
                // 0.24 s, so the creak swells and dies.
                pulse = static_cast<float>(random.range(0.5, 1.0) * std::sin(std::numbers::pi * t / creakEnd));
            }
        }
        double x = 0.0;
        // The filters run on a zero pulse too, which lets them ring between pulses and on past
        // creakEnd.
        for (int m = 0; m < 3; ++m)
            x += modes[m].process(pulse) * modeLevel[m];
        // A single-frame pulse leaves very little after filters this narrow, hence the large gain.
        s[i] = static_cast<float>(x * 150.0);
    }
    // And comes to rest with a clunk.
    out.mixMono(layers::metal(310.0, {1.0, 2.76, 5.40, 8.93}, 0.1, seedOf(random)), at(creakEnd + 0.02), 0.7f);
    out.mixMono(layers::thump(130.0, 70.0, 0.03, 0.04), at(creakEnd + 0.02), 0.6f);
    return out;
}

Buffer voiceMaleHurt(Random& random)
{
    Buffer out = Buffer::ofSeconds(1, 0.7);
    Voice voice(seedOf(random));
    Syllable argh;
    argh.start = 0.005;
    argh.breath = 0.025;
    argh.duration = 0.46;
    // Jumps up by 40 Hz in 0.05 s and then drops to 125 Hz; the last key matches duration.
    argh.pitch = Ramp({{0.0, 205.0}, {0.05, 245.0}, {0.46, 125.0}});
    argh.from = Vowel::a();
    argh.to = Vowel::o();
    argh.roughness = 0.85;
    argh.breathiness = 0.4;
    voice.speak(out, argh);
    return out;
}

Buffer explotion(Random& random)
{
    Buffer out = Buffer::ofSeconds(1, 2.0);
    out.mixMono(layers::thump(85.0, 30.0, 0.35, 0.35), 0, 1.0f);
    layers::NoiseBurst blast;
    blast.mode = Mode::LowPass;
    blast.cutoff = Ramp({{0.0, 7000.0}, {0.15, 1600.0}, {1.5, 250.0}});
    blast.q = 0.9;
    blast.attack = 0.003;
    blast.decay = 0.3;
    blast.length = 1.95;
    blast.seed = seedOf(random);
    out.mixMono(layers::noiseBurst(blast), 0, 1.0f);
    layers::NoiseBurst rumble;
    rumble.colour = NoiseColour::Brown;
    rumble.mode = Mode::LowPass;
    rumble.cutoff = Ramp::glide(450.0, 120.0, 1.8);
    rumble.attack = 0.01;
    rumble.decay = 0.55;
    rumble.length = 1.95;
    rumble.seed = seedOf(random);
    out.mixMono(layers::noiseBurst(rumble), 0, 1.0f);
    // Burning debris crackles.
    for (int i = 0; i < 45; ++i) {
        const double x = random.uniform();
        const double time = 0.05 + 1.3 * x;
        const Buffer c = layers::click(random.range(800.0, 4500.0), random.range(0.002, 0.007), seedOf(random));
        out.mixMono(c, at(time), static_cast<float>(random.range(0.1, 0.35) * (1.0 - 0.6 * x)));
    }
    // Squashes the finished sum: 1 becomes 0.95 but 0.1 becomes 0.18, so the quiet rumble and
    // crackles rise against the blast.
    for (float& x : out.channel(0))
        x = static_cast<float>(std::tanh(1.8 * x));
    return out;
}

// Rising notes of a C major pentatonic bar: each repair hit climbs one step.
Buffer marimba1(Random&) { return marimbaTone(72); }
// The unused parameter keeps the signature that ClipRecipe::render points to.
Buffer marimba2(Random&) { return marimbaTone(74); }
Buffer marimba3(Random&) { return marimbaTone(76); }
Buffer marimba4(Random&) { return marimbaTone(79); }
Buffer marimba5(Random&) { return marimbaTone(81); }
Buffer marimba6(Random&) { return marimbaTone(84); }

} // namespace sfxgen::recipes
