#pragma once

#include "Buffer.h"
#include "Ramp.h"

#include <cstdint>

namespace sfxgen {

/// The three lowest formant centres of a vowel, in Hz (adult male).
struct Vowel {
    double f1;
    double f2;
    double f3;

    static Vowel a() { return {730.0, 1090.0, 2440.0}; }
    static Vowel o() { return {570.0, 840.0, 2410.0}; }
    static Vowel u() { return {300.0, 870.0, 2240.0}; }
    static Vowel e() { return {530.0, 1840.0, 2480.0}; }
    static Vowel uh() { return {640.0, 1190.0, 2390.0}; }
};

/// One voiced syllable: an optional breathy "h" onset, then a vowel sung on a pitch
/// contour, gliding from one vowel to another.
struct Syllable {
    double start = 0.0;       ///< seconds into the buffer
    double breath = 0.0;      ///< seconds of unvoiced "h" before the voice starts
    double duration = 0.2;    ///< seconds of voicing
    Ramp pitch = Ramp::glide(120.0, 110.0, 0.2); ///< fundamental in Hz over the voicing
    Vowel from = Vowel::a();
    Vowel to = Vowel::a();
    float loudness = 1.0f;
    double roughness = 0.0;   ///< 0..1: pitch jitter and shimmer, for a strained voice
    double breathiness = 0.2; ///< 0..1: noise mixed into the voiced part
};

/// A source-filter voice: a glottal buzz (band-limited saw with spectral tilt) and
/// aspiration noise through a bank of three formant band-passes.
class Voice {
public:
    explicit Voice(std::uint64_t seed);

    /// Adds the syllable to a mono buffer (samples past its end are dropped).
    void speak(Buffer& out, const Syllable& syllable);

private:
    std::uint64_t seed_;
    std::uint64_t count_ = 0;
};

} // namespace sfxgen
