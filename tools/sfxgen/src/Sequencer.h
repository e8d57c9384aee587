#pragma once

#include "Buffer.h"
#include "Instrument.h"

#include <string_view>
#include <vector>

namespace sfxgen {

/// A step sequencer for music loops: tracks of one instrument each, notes placed on a
/// grid of steps, rendered as a seamless loop (notes that ring past the end sound at the
/// start, echoes wrap around too). A note that recurs with the same pitch, length and
/// velocity is rendered once per track, so pieces of minutes render in a moment.
class Sequencer {
public:
    /// bpm beats a minute, stepsPerBeat grid steps per beat, steps in the whole loop.
    /// The step is a whole number of frames, so the loop length is exact.
    Sequencer(double bpm, int stepsPerBeat, int steps);

    /// MIDI number of a note name such as "C4", "F#3" or "Bb2" (C4 = 60); -1 if malformed.
    static int midiOf(std::string_view name);

    int addTrack(const Instrument& instrument);
    /// A feedback echo on one track, its time in steps.
    void setEcho(int track, double steps, double feedback, double mix);
    /// Delays every second step by a fraction of a step (0 = straight).
    void setSwing(double amount);

    void note(int track, int step, double midi, double lengthSteps, float velocity = 1.0f);
    void chord(int track, int step, std::initializer_list<double> midis, double lengthSteps, float velocity = 1.0f);
    /// The same chord from a list of MIDI numbers.
    void chord(int track, int step, const std::vector<int>& midis, double lengthSteps, float velocity = 1.0f);
    /// Drum hits from a pattern string repeated over the loop: 'x' accent, 'o' soft, '.' rest.
    void pattern(int track, std::string_view hits, double midi = 60.0);
    /// The same over the steps from fromStep up to (not including) toStep, the pattern
    /// starting at fromStep; velocity scales both kinds of hit.
    void pattern(int track, int fromStep, int toStep, std::string_view hits, double midi = 60.0,
                 float velocity = 1.0f);
    /// A melody from whitespace-separated tokens starting at a step: a note name, "-"
    /// holding the previous note, "." a rest, "|" ignored (bar lines). Each token lasts
    /// stepsPerToken steps; every note is moved by transpose semitones.
    void melody(int track, int startStep, int stepsPerToken, std::string_view tokens, float velocity = 1.0f,
                int transpose = 0);

    std::size_t stepFrames() const { return stepFrames_; }
    std::size_t loopFrames() const { return stepFrames_ * static_cast<std::size_t>(steps_); }
    int steps() const { return steps_; }

    Buffer render(int channels) const;

private:
    struct Event {
        int step;
        double midi;
        double lengthSteps;
        float velocity;
    };
    struct Track {
        Instrument instrument;
        std::vector<Event> events;
        double echoSteps = 0.0;
        double echoFeedback = 0.0;
        double echoMix = 0.0;
    };

    std::size_t stepFrames_;
    int steps_;
    double swing_ = 0.0;
    std::vector<Track> tracks_;
};

} // namespace sfxgen
