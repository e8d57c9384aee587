#include "Sequencer.h"

#include "Delay.h"

#include <cassert>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace sfxgen {

Sequencer::Sequencer(double bpm, int stepsPerBeat, int steps)
    : stepFrames_(static_cast<std::size_t>(std::llround(kSampleRate * 60.0 / (bpm * stepsPerBeat)))), steps_(steps)
{
    assert(bpm > 0.0 && stepsPerBeat > 0 && steps > 0);
}

int Sequencer::midiOf(std::string_view name)
{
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
    if (i + 1 != name.size() || !std::isdigit(static_cast<unsigned char>(name[i])))
        return -1;
    const int octave = name[i] - '0';
    return (octave + 1) * 12 + value;
}

int Sequencer::addTrack(const Instrument& instrument)
{
    tracks_.push_back(Track{instrument, {}, 0.0, 0.0, 0.0});
    return static_cast<int>(tracks_.size()) - 1;
}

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

void Sequencer::pattern(int track, std::string_view hits, double midi)
{
    if (hits.empty())
        return;
    for (int step = 0; step < steps_; ++step) {
        const char c = hits[static_cast<std::size_t>(step) % hits.size()];
        if (c == 'x')
            note(track, step, midi, 1.0, 1.0f);
        else if (c == 'o')
            note(track, step, midi, 1.0, 0.55f);
    }
}

void Sequencer::melody(int track, int startStep, int stepsPerToken, std::string_view tokens, float velocity)
{
    int step = startStep;
    Event* last = nullptr;
    std::size_t i = 0;
    while (i < tokens.size()) {
        while (i < tokens.size() && std::isspace(static_cast<unsigned char>(tokens[i])))
            ++i;
        std::size_t end = i;
        while (end < tokens.size() && !std::isspace(static_cast<unsigned char>(tokens[end])))
            ++end;
        if (end == i)
            break;
        const std::string_view token = tokens.substr(i, end - i);
        i = end;
        if (token == "|")
            continue;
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
            events.push_back(Event{step, static_cast<double>(midi), static_cast<double>(stepsPerToken), velocity});
            last = &events.back();
        }
        step += stepsPerToken;
    }
}

Buffer Sequencer::render(int channels) const
{
    const std::size_t length = loopFrames();
    Buffer mixBus(channels, length);
    const double stepSeconds = static_cast<double>(stepFrames_) / kSampleRate;
    for (const Track& track : tracks_) {
        Buffer bus(channels, length);
        for (const Event& e : track.events) {
            // Held notes stop a little before the next step so repeated notes re-attack.
            const Buffer sound = track.instrument.note(e.midi, e.lengthSteps * stepSeconds * 0.92, e.velocity);
            auto at = static_cast<std::ptrdiff_t>(static_cast<std::size_t>(e.step) * stepFrames_);
            if (e.step % 2 == 1)
                at += static_cast<std::ptrdiff_t>(swing_ * static_cast<double>(stepFrames_));
            bus.mixMono(sound, at, 1.0f, track.instrument.pan(), true);
        }
        if (track.echoSteps > 0.0) {
            for (int c = 0; c < channels; ++c) {
                // A slightly different echo time per side widens the stereo image.
                Delay echo(track.echoSteps * stepSeconds * (c == 0 ? 1.0 : 1.015), track.echoFeedback, track.echoMix,
                           5000.0);
                echo.processLoop(bus.channel(c));
            }
        }
        mixBus.mix(bus, 0, 1.0f);
    }
    return mixBus;
}

} // namespace sfxgen
