#pragma once

#include "Buffer.h"
#include "Oscillator.h"

#include <cstdint>

namespace sfxgen {

/// Frequency in Hz of a MIDI note number (69 = A4 = 440 Hz).
double midiToHz(double midi);

/// One sound of the music kit: pitched instruments and a drum kit made of noise and
/// sines. A note is rendered on its own, as a pure function of its parameters, so the
/// sequencer can place (and wrap) it anywhere in a loop.
class Instrument {
public:
    enum class Kind {
        Bass,    ///< saw and sub sine, plucky low-pass
        Lead,    ///< two detuned oscillators with delayed vibrato
        Pad,     ///< slow, soft detuned saws
        Pluck,   ///< short bright saw with a falling filter
        Guitar,  ///< overdriven detuned saws for power chords
        Brass,   ///< saw through a filter that opens with the note (a muted horn)
        Marimba, ///< struck bar: partials at 1, 4 and 10 times the pitch
        Bell,    ///< inharmonic struck partials, long ring
        Kick,
        Snare,
        HiHat,
        OpenHat,
        Clap,
        Shaker,
        Tom,   ///< a drum body falling to its pitch, for fills
        Crash, ///< a long washy cymbal for the start of a section
        Sweep, ///< noise rising in pitch and level over the note, for a build-up
    };

    explicit Instrument(Kind kind, std::uint64_t seed = 1);

    Instrument& setGain(float gain);
    Instrument& setPan(float pan);
    /// Scales the filter cutoffs: below 1 darker, above 1 brighter.
    Instrument& setBrightness(double brightness);
    Instrument& setWaveform(Waveform waveform);
    /// Scales the ring of struck sounds (marimba, bell) and the release of held ones.
    Instrument& setDecay(double scale);

    Kind kind() const { return kind_; }
    float gain() const { return gain_; }
    float pan() const { return pan_; }

    /// Renders one note (mono): midi pitch (ignored by the drums), held for seconds,
    /// velocity 0..1. The buffer holds the whole note including its release.
    Buffer note(double midi, double seconds, float velocity) const;

private:
    Kind kind_;
    std::uint64_t seed_;
    float gain_ = 1.0f;
    float pan_ = 0.0f;
    double brightness_ = 1.0;
    double decay_ = 1.0;
    Waveform waveform_ = Waveform::Square;
};

} // namespace sfxgen
