#pragma once

namespace sfxgen {

/// An attack-decay-sustain-release envelope, evaluated as a pure function of time so a
/// note can be rendered anywhere (also wrapped around a loop) with the same result.
class Envelope {
public:
    /// Times in seconds, sustain as a level 0..1. Decay and release are exponential.
    Envelope(double attack, double decay, double sustain, double release);

    /// Level at time t after the note started, for a note held for gate seconds.
    float at(double t, double gate) const;
    /// How long the note sounds in total: the gate plus the audible release.
    double length(double gate) const;

    /// A percussive envelope: a short linear attack, then an exponential decay with
    /// the given time constant.
    static float strike(double t, double attack, double decay);

private:
    float held(double t) const;

    double attack_;
    double decay_;
    double sustain_;
    double release_;
};

} // namespace sfxgen
