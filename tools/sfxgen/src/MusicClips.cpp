// Music: stereo loops written on the step sequencer, 16 steps to a bar, 8 bars each.

#include "Instrument.h"
#include "Recipes.h"
#include "Sequencer.h"

#include <array>

namespace sfxgen::recipes {

namespace {

using Kind = Instrument::Kind;
constexpr int kBar = 16;
constexpr int kBars = 8;

struct Chord {
    int root;              ///< MIDI number of the bass note
    std::array<int, 3> triad; ///< MIDI numbers of the chord tones, around the middle
};

/// Root eighths with an octave jump on the last "and" of the bar.
void rockBass(Sequencer& seq, int track, int bar, int root)
{
    for (int eighth = 0; eighth < 8; ++eighth) {
        const int midi = eighth == 7 ? root + 12 : root;
        seq.note(track, bar * kBar + eighth * 2, midi, 1.6, eighth % 2 == 0 ? 1.0f : 0.8f);
    }
}

} // namespace

Buffer happyRock(Random&)
{
    // Bright G major rock for the logo and the menu: G D Em C | G D C D.
    Sequencer seq(128.0, 4, kBar * kBars);
    const std::array<Chord, kBars> chords = {{{43, {55, 59, 62}},
                                              {50, {54, 57, 62}},
                                              {40, {55, 59, 64}},
                                              {48, {55, 60, 64}},
                                              {43, {55, 59, 62}},
                                              {50, {54, 57, 62}},
                                              {48, {55, 60, 64}},
                                              {50, {54, 57, 62}}}};
    const int kick = seq.addTrack(Instrument(Kind::Kick, 11).setGain(0.9f));
    const int snare = seq.addTrack(Instrument(Kind::Snare, 12).setGain(0.6f));
    const int hat = seq.addTrack(Instrument(Kind::HiHat, 13).setGain(0.35f).setPan(0.3f));
    const int crash = seq.addTrack(Instrument(Kind::OpenHat, 14).setGain(0.3f).setPan(-0.3f));
    const int bass = seq.addTrack(Instrument(Kind::Bass, 15).setGain(0.55f));
    const int guitar = seq.addTrack(Instrument(Kind::Guitar, 16).setGain(0.28f).setPan(-0.45f));
    const int lead = seq.addTrack(Instrument(Kind::Lead, 17).setGain(0.32f).setPan(0.25f));
    seq.setEcho(lead, 3, 0.25, 0.22);

    seq.pattern(kick, "x.....x.x.......");
    seq.pattern(snare, "....x.......x...");
    seq.pattern(hat, "x.o.x.o.x.o.x.o.");
    for (int bar = 0; bar < kBars; ++bar) {
        rockBass(seq, bass, bar, chords[bar].root);
        // Power chords: root, fifth and octave, chugging on the eighths.
        const int root = chords[bar].root + 12;
        for (int eighth = 0; eighth < 8; ++eighth)
            seq.chord(guitar, bar * kBar + eighth * 2, {double(root), double(root + 7), double(root + 12)},
                      eighth % 4 == 0 ? 1.8 : 1.2, eighth % 2 == 0 ? 1.0f : 0.7f);
    }
    seq.note(crash, 0, 60, 4);
    seq.note(crash, 4 * kBar, 60, 4);

    seq.melody(lead, 0, 2,
               "D5 - B4 - G4 A4 B4 D5 | A4 - F#4 - D4 E4 F#4 A4 | B4 - G4 - E4 F#4 G4 B4 | C5 - B4 A4 G4 - E4 - |"
               " D5 - B4 - G4 A4 B4 D5 | F#5 - E5 D5 A4 - D5 - | E5 - D5 C5 G4 A4 C5 E5 | D5 - C5 B4 A4 - F#4 A4");
    return seq.render(2);
}

Buffer richMusic(Random&)
{
    // Tense, busy A minor for the leak-repair game: Am F G E, twice, the lead joining the second time.
    Sequencer seq(140.0, 4, kBar * kBars);
    const std::array<Chord, 4> chords = {{{45, {57, 60, 64}}, {41, {57, 60, 65}}, {43, {55, 59, 62}}, {40, {56, 59, 64}}}};
    const int kick = seq.addTrack(Instrument(Kind::Kick, 21).setGain(0.9f));
    const int snare = seq.addTrack(Instrument(Kind::Snare, 22).setGain(0.55f));
    const int clap = seq.addTrack(Instrument(Kind::Clap, 23).setGain(0.3f).setPan(0.15f));
    const int hat = seq.addTrack(Instrument(Kind::HiHat, 24).setGain(0.3f).setPan(-0.3f));
    const int shaker = seq.addTrack(Instrument(Kind::Shaker, 25).setGain(0.2f).setPan(0.4f));
    const int bass = seq.addTrack(Instrument(Kind::Bass, 26).setGain(0.5f));
    const int pad = seq.addTrack(Instrument(Kind::Pad, 27).setGain(0.16f).setPan(-0.2f));
    const int arp = seq.addTrack(Instrument(Kind::Pluck, 28).setGain(0.22f).setPan(0.35f));
    const int lead = seq.addTrack(Instrument(Kind::Lead, 29).setGain(0.28f).setPan(-0.1f));
    seq.setEcho(arp, 3, 0.3, 0.25);
    seq.setEcho(lead, 6, 0.2, 0.15);

    seq.pattern(kick, "x.....x.x.x.....");
    seq.pattern(snare, "....x.......x...");
    seq.pattern(clap, "............x...");
    seq.pattern(hat, "x.x.x.x.x.x.x.xx");
    seq.pattern(shaker, ".o.o.o.o.o.o.o.o");
    // Bass ostinato in sixteenths: 1 = root, 2 = octave, 0 = rest.
    static constexpr int ostinato[kBar] = {1, 0, 1, 1, 0, 1, 1, 0, 1, 0, 1, 1, 0, 1, 2, 0};
    // Arpeggio over the chord tones, up and down an octave.
    static constexpr int arpOrder[8] = {0, 1, 2, 3, 2, 1, 0, 1};
    for (int bar = 0; bar < kBars; ++bar) {
        const Chord& c = chords[bar % 4];
        for (int step = 0; step < kBar; ++step) {
            if (ostinato[step] != 0)
                seq.note(bass, bar * kBar + step, c.root + (ostinato[step] == 2 ? 12 : 0), 0.8,
                         step % 4 == 0 ? 1.0f : 0.75f);
        }
        seq.chord(pad, bar * kBar, {double(c.triad[0]), double(c.triad[1]), double(c.triad[2])}, kBar);
        for (int step = 0; step < kBar; ++step) {
            const int index = arpOrder[step % 8];
            const int midi = index == 3 ? c.triad[0] + 12 : c.triad[static_cast<std::size_t>(index)];
            seq.note(arp, bar * kBar + step, midi + 12, 0.9, step % 4 == 0 ? 1.0f : 0.7f);
        }
    }
    seq.melody(lead, 4 * kBar, 2,
               "E5 - - C5 D5 - E5 - | F5 - E5 D5 C5 - A4 - | D5 - - B4 C5 - D5 - | E5 - G#4 - B4 - D5 -");
    return seq.render(2);
}

Buffer manDown(Random&)
{
    // Driving E minor for the tanker run: four on the floor, pumping octave bass.
    Sequencer seq(150.0, 4, kBar * kBars);
    const std::array<Chord, kBars> chords = {{{40, {55, 59, 64}},
                                              {40, {55, 59, 64}},
                                              {36, {55, 60, 64}},
                                              {38, {54, 57, 62}},
                                              {40, {55, 59, 64}},
                                              {40, {55, 59, 64}},
                                              {36, {55, 60, 64}},
                                              {35, {54, 59, 63}}}};
    const int kick = seq.addTrack(Instrument(Kind::Kick, 31).setGain(1.0f));
    const int snare = seq.addTrack(Instrument(Kind::Snare, 32).setGain(0.55f));
    const int clap = seq.addTrack(Instrument(Kind::Clap, 33).setGain(0.35f).setPan(-0.1f));
    const int openHat = seq.addTrack(Instrument(Kind::OpenHat, 34).setGain(0.25f).setPan(0.3f));
    const int hat = seq.addTrack(Instrument(Kind::HiHat, 35).setGain(0.22f).setPan(-0.35f));
    const int bass = seq.addTrack(Instrument(Kind::Bass, 36).setGain(0.55f).setBrightness(1.2));
    const int guitar = seq.addTrack(Instrument(Kind::Guitar, 37).setGain(0.2f).setPan(0.45f));
    const int lead =
        seq.addTrack(Instrument(Kind::Lead, 38).setGain(0.26f).setPan(-0.2f).setWaveform(Waveform::Saw).setBrightness(0.9));
    seq.setEcho(lead, 3, 0.3, 0.25);

    seq.pattern(kick, "x...x...x...x...");
    seq.pattern(snare, "....x.......x...");
    seq.pattern(clap, "....x.......x...");
    seq.pattern(openHat, "..x...x...x...x.");
    seq.pattern(hat, "xo.oxo.oxo.oxo.o");
    for (int bar = 0; bar < kBars; ++bar) {
        const int root = chords[bar].root;
        for (int eighth = 0; eighth < 8; ++eighth)
            seq.note(bass, bar * kBar + eighth * 2, root + (eighth % 2 == 1 ? 12 : 0), 1.5);
        const int g = root + 12;
        seq.chord(guitar, bar * kBar, {double(g), double(g + 7), double(g + 12)}, 5);
        seq.chord(guitar, bar * kBar + 6, {double(g), double(g + 7), double(g + 12)}, 2, 0.7f);
        seq.chord(guitar, bar * kBar + 10, {double(g), double(g + 7), double(g + 12)}, 5, 0.85f);
    }
    seq.melody(lead, 0, 2,
               "E5 - B4 E5 G5 - F#5 E5 | D5 - B4 - G4 A4 B4 - | C5 - G4 C5 E5 - D5 C5 | D5 - A4 D5 F#5 - E5 D5 |"
               " E5 - B4 E5 G5 - A5 B5 | G5 - E5 - B4 - E5 - | E5 - C5 - G5 - E5 - | D#5 - F#5 - B5 - A5 F#5");
    return seq.render(2);
}

Buffer deepBlue(Random&)
{
    // Calm and wide for the dive: Dmaj7 Bm7 Gmaj7 A, slow bells echoing over a soft pad.
    Sequencer seq(80.0, 4, kBar * kBars);
    struct Harmony {
        int root;
        std::array<int, 4> tones;
    };
    const std::array<Harmony, 4> chords = {{{38, {62, 66, 69, 73}},
                                            {35, {62, 66, 69, 71}},
                                            {31, {62, 66, 67, 71}},
                                            {33, {61, 64, 69, 71}}}};
    const int pad = seq.addTrack(Instrument(Kind::Pad, 41).setGain(0.2f).setBrightness(0.7).setDecay(1.4));
    const int bass = seq.addTrack(Instrument(Kind::Bass, 42).setGain(0.4f).setBrightness(0.35).setDecay(4.0));
    const int bells = seq.addTrack(Instrument(Kind::Bell, 43).setGain(0.3f).setPan(0.35f).setDecay(0.6));
    const int marimba = seq.addTrack(Instrument(Kind::Marimba, 44).setGain(0.22f).setPan(-0.35f));
    const int shaker = seq.addTrack(Instrument(Kind::Shaker, 45).setGain(0.08f).setPan(0.2f).setBrightness(0.8));
    const int flute = seq.addTrack(
        Instrument(Kind::Lead, 46).setGain(0.2f).setWaveform(Waveform::Triangle).setBrightness(0.55).setDecay(3.0));
    seq.setEcho(bells, 6, 0.45, 0.4);
    seq.setEcho(marimba, 3, 0.35, 0.3);
    seq.setEcho(flute, 8, 0.3, 0.25);

    seq.pattern(shaker, "..o...o...o...o.");
    // Bell arpeggio: which chord tone (-1 rest) on each eighth of a bar.
    static constexpr int bellOrder[8] = {0, -1, 2, 1, -1, 3, -1, 2};
    for (int bar = 0; bar < kBars; ++bar) {
        const Harmony& h = chords[bar % 4];
        seq.chord(pad, bar * kBar, {double(h.tones[0]), double(h.tones[1]), double(h.tones[2]), double(h.tones[3])},
                  kBar);
        seq.note(bass, bar * kBar, h.root, 12);
        for (int eighth = 0; eighth < 8; ++eighth) {
            const int index = bellOrder[eighth];
            if (index >= 0)
                seq.note(bells, bar * kBar + eighth * 2, h.tones[static_cast<std::size_t>(index)] + 12, 1,
                         eighth == 0 ? 0.9f : 0.6f);
        }
        if (bar % 2 == 1)
            seq.note(marimba, bar * kBar + 12, h.tones[2] + 12, 1, 0.7f);
    }
    seq.melody(flute, 4 * kBar, 2,
               "F#5 - - - A5 - - - | F#5 - E5 - D5 - - - | B4 - - - D5 - E5 - | C#5 - - - - - . . |");
    return seq.render(2);
}

} // namespace sfxgen::recipes
