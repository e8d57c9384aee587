#pragma once

namespace sfxgen {

enum class Waveform { Sine, Square, Saw, Triangle };

/// A phase-accumulating oscillator. The frequency is given per sample, so a pitch
/// envelope (a Ramp, a vibrato) is simply the argument of next(). Square and saw are
/// band-limited with PolyBLEP so high notes do not alias into hiss.
class Oscillator {
public:
    explicit Oscillator(Waveform waveform, double phase = 0.0);

    /// The next sample, in -1..1, at the given frequency in Hz.
    float next(double frequency);
    /// Duty cycle of the square wave, 0..1 (0.5 by default).
    void setPulseWidth(double width);
    double phase() const { return phase_; }

private:
    Waveform waveform_;
    double phase_ = 0.0;
    double pulseWidth_ = 0.5;
    double triangle_ = 0.0;
};

} // namespace sfxgen
