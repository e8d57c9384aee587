/*
 * Collects notes on a grid of steps and renders them into one looping buffer. The calls that place
 * notes only append events to a track's list: chord() and pattern() go through note(), while
 * melody() appends its own so that it can still lengthen the latest one. Tracks are addressed by
 * the index addTrack() returns, so a track must exist before it gets notes or an echo. Sound is
 * made only in render(), which turns steps into frames, applies swing, pan and echo, and leaves
 * the sequencer unchanged, so tempo-relative settings can be made before or after the notes.
 */
#include "Sequencer.h"

#include "Delay.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <tuple>

namespace sfxgen {

// Rounds the step, not the loop, to whole frames, so that each step starts exactly on a frame. At
// 44100 Hz, 120 bpm and 4 steps per beat, a step of 5512.5 frames becomes 5513, and a loop of 16
// steps is 88208 frames.
Sequencer::Sequencer(double bpm, int stepsPerBeat, int steps)
    : stepFrames_(static_cast<std::size_t>(std::llround(kSampleRate * 60.0 / (bpm * stepsPerBeat)))), steps_(steps)
{
    assert(bpm > 0.0 && stepsPerBeat > 0 && steps > 0);
}

// Adds the accidental to the letter's semitone, then twelve per octave counted from octave -1.
// "F#3" gives 5 + 1 + 4 * 12 = 54 and "Bb2" gives 11 - 1 + 3 * 12 = 46. The lowest valid result is
// 11 ("Cb0"), so -1 cannot be mistaken for a note.
int Sequencer::midiOf(std::string_view name)
{
    // Indexed from A but counted from C, because octave numbers change at C: A and B belong to the
    // top of their octave.
    static constexpr int semitones[7] = {9, 11, 0, 2, 4, 5, 7}; // A B C D E F G
    if (name.size() < 2)
        return -1;
    const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    if (letter < 'A' || letter > 'G')
        return -1;
    int value = semitones[letter - 'A'];
    std::size_t i = 1;
    if (name[i] == '#') {
        ++value;
        ++i;
    } else if (name[i] == 'b') {
        --value;
        ++i;
    }
    // Exactly one octave digit must remain, so "C10" is refused. The length test comes first and
    // keeps name[i] in range for "C#", where i is already 2.
    if (i + 1 != name.size() || !std::isdigit(static_cast<unsigned char>(name[i])))
        return -1;
    const int octave = name[i] - '0';
    return (octave + 1) * 12 + value;
}

// Tracks are only ever appended, so the returned index stays valid. The echo time of 0 leaves the
// track dry until setEcho() is called.
int Sequencer::addTrack(const Instrument& instrument)
{
    tracks_.push_back(Track{instrument, {}, 0.0, 0.0, 0.0});
    return static_cast<int>(tracks_.size()) - 1;
}

// A time of 0 steps switches the echo off, as render() tests only echoSteps. An unknown track
// index throws from at().
void Sequencer::setEcho(int track, double steps, double feedback, double mix)
{
    Track& t = tracks_.at(static_cast<std::size_t>(track));
    t.echoSteps = steps;
    t.echoFeedback = feedback;
    t.echoMix = mix;
}

void Sequencer::setSwing(double amount) { swing_ = amount; }

void Sequencer::note(int track, int step, double midi, double lengthSteps, float velocity)
{
    tracks_.at(static_cast<std::size_t>(track)).events.push_back(Event{step, midi, lengthSteps, velocity});
}

void Sequencer::chord(int track, int step, std::initializer_list<double> midis, double lengthSteps, float velocity)
{
    for (double midi : midis)
        note(track, step, midi, lengthSteps, velocity);
}

void Sequencer::chord(int track, int step, const std::vector<int>& midis, double lengthSteps, float velocity)
{
    for (int midi : midis)
        note(track, step, midi, lengthSteps, velocity);
}

void Sequencer::pattern(int track, std::string_view hits, double midi) { pattern(track, 0, steps_, hits, midi); }

// The pattern's phase is tied to fromStep even when the range is cut at the loop's start: with
// "x..o" from step 4, step 7 reads index 3, a soft hit, and from step -2, step 0 reads index 2.
// Characters other than 'x' and 'o' are rests.
void Sequencer::pattern(int track, int fromStep, int toStep, std::string_view hits, double midi, float velocity)
{
    // An empty pattern would make the modulo below divide by zero.
    if (hits.empty())
        return;
    for (int step = std::max(fromStep, 0); step < std::min(toStep, steps_); ++step) {
        const char c = hits[static_cast<std::size_t>(step - fromStep) % hits.size()];
        if (c == 'x')
            note(track, step, midi, 1.0, velocity);
        else if (c == 'o')
            note(track, step, midi, 1.0, 0.55f * velocity);
    }
}

// Walks the tokens with a running step. With 2 steps per token from step 0, "C4 - . E4" places C4
// at step 0 with length 4, rests at step 4 and places E4 at step 6.
void Sequencer::melody(int track, int startStep, int stepsPerToken, std::string_view tokens, float velocity,
                       int transpose)
{
    int step = startStep;
    // Points into the track's event vector, which may move when it grows. It is set again right
    // after each push_back, so a hold never writes through a stale pointer.
    Event* last = nullptr;
    std::size_t i = 0;
    while (i < tokens.size()) {
        while (i < tokens.size() && std::isspace(static_cast<unsigned char>(tokens[i])))
            ++i;
        std::size_t end = i;
        while (end < tokens.size() && !std::isspace(static_cast<unsigned char>(tokens[end])))
            ++end;
        // Only whitespace was left at the end of the string.
        if (end == i)
            break;
        const std::string_view token = tokens.substr(i, end - i);
        i = end;
        // Skips the step advance below, so bar lines take no time.
        if (token == "|")
            continue;
        // A hold with nothing to hold, at the start or after a rest, lengthens no note but still
        // takes its time.
        if (token == "-") {
            if (last)
                last->lengthSteps += stepsPerToken;
        } else if (token == ".") {
            last = nullptr;
        } else {
            const int midi = midiOf(token);
            if (midi < 0) {
                // A typo in a recipe: stop the build rather than drop a note, in every build type.
                std::fprintf(stderr, "sfxgen: malformed note '%.*s' in a melody\n", static_cast<int>(token.size()),
                             token.data());
                std::abort();
            }
            auto& events = tracks_.at(static_cast<std::size_t>(track)).events;
            events.push_back(
                Event{step, static_cast<double>(midi + transpose), static_cast<double>(stepsPerToken), velocity});
            last = &events.back();
        }
        step += stepsPerToken;
    }
}

// Mixes each track's notes into a shared bus at their frame offsets, wrapped round the loop.
// Tracks with an echo take a detour through a mono bus, because the echo has to run over the
// finished loop.
Buffer Sequencer::render(int channels) const
{
    const std::size_t length = loopFrames();
    Buffer mixBus(channels, length);
    const double stepSeconds = static_cast<double>(stepFrames_) / kSampleRate;
    for (const Track& track : tracks_) {
        // A track with an echo is gathered dry on its own (mono) bus first; the others go
        // straight to the mix.
        const bool echoed = track.echoSteps > 0.0;
        Buffer bus = echoed ? Buffer(1, length) : Buffer();
        // Keyed by what shapes the sound, not by the step, so a repeated note is only mixed again.
        // It lives for one track because another track's instrument would sound different for the
        // same key.
        std::map<std::tuple<double, double, float>, Buffer> rendered;
        for (const Event& e : track.events) {
            auto it = rendered.find({e.midi, e.lengthSteps, e.velocity});
            if (it == rendered.end()) {
                // Held notes stop a little before the next step so repeated notes re-attack.
                it = rendered
                         .emplace(std::tuple{e.midi, e.lengthSteps, e.velocity},
                                  track.instrument.note(e.midi, e.lengthSteps * stepSeconds * 0.92, e.velocity))
                         .first;
            }
            auto at = static_cast<std::ptrdiff_t>(static_cast<std::size_t>(e.step) * stepFrames_);
            // Swing moves the odd steps only: 0.25 on a step of 5513 frames adds 1378 frames.
            if (e.step % 2 == 1)
                at += static_cast<std::ptrdiff_t>(swing_ * static_cast<double>(stepFrames_));
            // The pan is left out on the echo bus, since the side gains apply it after the echo.
            if (echoed)
                bus.mixMono(it->second, at, 1.0f, 0.0f, true);
            else
                mixBus.mixMono(it->second, at, 1.0f, track.instrument.pan(), true);
        }
        if (!echoed)
            continue;
        const auto dry = bus.channel(0);
        const std::array<float, 2> sides = Buffer::panGains(track.instrument.pan());
        for (int c = 0; c < channels; ++c) {
            // A slightly different echo time per side widens the stereo image. The end of the
            // loop runs through first to fill the echo, so its echoes sound at the start: as
            // far back as a sound still rings in the echo above -140 dB.
            const double echoSeconds = track.echoSteps * stepSeconds * (c == 0 ? 1.0 : 1.015);
            Delay echo(echoSeconds, track.echoFeedback, track.echoMix, 5000.0);
            // Solves feedback^n = 1e-7 (-140 dB) for n: a feedback of 0.5 gives about 23.3
            // repeats, and the one added below covers the first pass. The clamp keeps the
            // logarithm finite and away from zero at feedbacks of 0 and 1.
            const double repeats = std::log(1e-7) / std::log(std::clamp(track.echoFeedback, 0.01, 0.95));
            const std::size_t prime = std::min(length, framesFor((repeats + 1.0) * echoSeconds));
            // The output is dropped on purpose; this pass only fills the delay's memory.
            for (std::size_t i = length - prime; i < length; ++i)
                echo.process(dry[i]);
            const float gain = channels == 2 ? sides[static_cast<std::size_t>(c)] : 1.0f;
            auto out = mixBus.channel(c);
            for (std::size_t i = 0; i < length; ++i)
                out[i] += gain * echo.process(dry[i]);
        }
    }
    return mixBus;
}

} // namespace sfxgen
