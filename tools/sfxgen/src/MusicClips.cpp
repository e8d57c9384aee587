// Music: stereo pieces of two to three minutes written on the step sequencer, 16 steps to
// a bar. Each has an intro, verses (A) and choruses or bridges (B) with varied leads, a
// breakdown, a key or instrument change, and an ending that turns round into the intro,
// so the piece also repeats without a seam.

#include "Chord.h"
#include "Instrument.h"
#include "Recipes.h"
#include "Sequencer.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

namespace sfxgen::recipes {

namespace {

using Kind = Instrument::Kind;
constexpr int kBar = 16;

/// The drums of a piece, one track each.
struct Kit {
    int kick;
    int snare;
    int hat;
    int openHat;
    int crash;
    int tom;
};

/// One bar of hits from a pattern (see Sequencer::pattern), over its first `steps` steps.
void hits(Sequencer& seq, int track, int bar, std::string_view pattern, float velocity = 1.0f, int steps = kBar)
{
    seq.pattern(track, bar * kBar, bar * kBar + steps, pattern, 60.0, velocity);
}

enum class Fill { Snare, Toms, Roll };

/// A drum fill closing a bar: snare sixteenths on the last beat, toms falling over the
/// last two beats, or a snare roll rising through the whole bar. Returns how many steps
/// of the bar the groove keeps before the fill.
int fill(Sequencer& seq, const Kit& kit, int bar, Fill kind)
{
    const int at = bar * kBar;
    switch (kind) {
    case Fill::Snare:
        for (int i = 0; i < 4; ++i)
            seq.note(kit.snare, at + 12 + i, 60, 1, 0.6f + 0.13f * static_cast<float>(i));
        return 12;
    case Fill::Toms: {
        static constexpr int steps[6] = {8, 10, 12, 13, 14, 15};
        static constexpr int pitches[6] = {52, 52, 47, 47, 43, 40};
        for (int i = 0; i < 6; ++i)
            seq.note(kit.tom, at + steps[i], pitches[i], 1, i % 2 == 0 ? 1.0f : 0.8f);
        seq.note(kit.kick, at + 8, 60, 1);
        return 8;
    }
    case Fill::Roll:
        for (int i = 0; i < kBar; ++i)
            seq.note(kit.snare, at + i, 60, 1, 0.3f + 0.7f * static_cast<float>(i) / (kBar - 1));
        return 0;
    }
    return kBar;
}

void crash(Sequencer& seq, const Kit& kit, int bar, float velocity = 1.0f)
{
    seq.note(kit.crash, bar * kBar, 60, 4, velocity);
}

/// A melody of whole bars starting at a bar: 8 eighths a bar (16 sixteenths when
/// stepsPerToken is 1), bars between "|". A bar of the wrong length stops the build.
void phrase(Sequencer& seq, int track, int bar, std::string_view tokens, float velocity = 1.0f, int transpose = 0,
            int stepsPerToken = 2)
{
    const int perBar = kBar / stepsPerToken;
    int count = 0;
    int bars = 0;
    auto endBar = [&] {
        if (count != perBar) {
            std::fprintf(stderr, "sfxgen: bar %d of a phrase has %d notes, not %d: %.*s\n", bars + 1, count, perBar,
                         static_cast<int>(tokens.size()), tokens.data());
            std::abort();
        }
        count = 0;
        ++bars;
    };
    std::size_t i = 0;
    while (i < tokens.size()) {
        while (i < tokens.size() && std::isspace(static_cast<unsigned char>(tokens[i])))
            ++i;
        std::size_t end = i;
        while (end < tokens.size() && !std::isspace(static_cast<unsigned char>(tokens[end])))
            ++end;
        if (end == i)
            break;
        if (tokens.substr(i, end - i) == "|")
            endBar();
        else
            ++count;
        i = end;
    }
    if (count != 0)
        endBar();
    seq.melody(track, bar * kBar, stepsPerToken, tokens, velocity, transpose);
}

/// Root, fifth and octave: the power chord of the guitars.
std::vector<int> power(int root) { return {root, root + 7, root + 12}; }

/// Calls write(bar, index, chord) for each bar of a section, one chord a bar, from the bar
/// `first` on; returns the bar after the section.
template <typename Write>
int section(int first, std::string_view progression, int transpose, Write&& write)
{
    const std::vector<Chord> chords = Chord::progression(progression, transpose);
    for (std::size_t i = 0; i < chords.size(); ++i)
        write(first + static_cast<int>(i), static_cast<int>(i), chords[i]);
    return first + static_cast<int>(chords.size());
}

/// Stops the build when a piece's sections do not fill it exactly.
void expectBars(int written, int bars, const char* piece)
{
    if (written == bars)
        return;
    std::fprintf(stderr, "sfxgen: %s has %d bars of sections for %d bars\n", piece, written, bars);
    std::abort();
}

// --- The menu: bright G major rock --------------------------------------------------------

/// Root eighths with an octave jump on the last "and" of the bar.
void rockBass(Sequencer& seq, int track, int bar, int root)
{
    for (int eighth = 0; eighth < 8; ++eighth) {
        const int midi = eighth == 7 ? root + 12 : root;
        seq.note(track, bar * kBar + eighth * 2, midi, 1.6, eighth % 2 == 0 ? 1.0f : 0.8f);
    }
}

/// Power chords chugging on the eighths.
void chug(Sequencer& seq, int guitar, int bar, int root)
{
    for (int eighth = 0; eighth < 8; ++eighth)
        seq.chord(guitar, bar * kBar + eighth * 2, power(root), eighth % 4 == 0 ? 1.8 : 1.2,
                  eighth % 2 == 0 ? 1.0f : 0.7f);
}

// The verse melody over G D Em C | G D C D, and its answer climbing an octave.
constexpr std::string_view kRockVerse = "D5 - B4 - G4 A4 B4 D5 | A4 - F#4 - D4 E4 F#4 A4 | B4 - G4 - E4 F#4 G4 B4 |"
                                        " C5 - B4 A4 G4 - E4 - | D5 - B4 - G4 A4 B4 D5 | F#5 - E5 D5 A4 - D5 - |"
                                        " E5 - D5 C5 G4 A4 C5 E5 | D5 - C5 B4 A4 - F#4 A4";
constexpr std::string_view kRockVerseAnswer = "D5 - B4 - G4 A4 B4 D5 | A4 - F#4 - D4 E4 F#4 A4 | B4 - G4 - E4 F#4 G4 B4 |"
                                              " C5 - E5 - G5 - E5 C5 | D5 - B4 D5 G5 - F#5 G5 | A5 - F#5 - D5 E5 F#5 A5 |"
                                              " G5 - E5 - C5 D5 E5 G5 | F#5 - E5 D5 B4 - C5 D5";
// The verse again for the brass: arpeggios up the chords.
constexpr std::string_view kRockVerseBrass = "G4 - B4 - D5 - B4 G4 | F#4 - A4 - D5 - A4 F#4 | G4 - B4 - E5 - D5 B4 |"
                                             " C5 - - - E5 - - - | G4 - B4 - D5 - G5 - | F#5 - D5 - A4 - F#4 - |"
                                             " G4 A4 C5 - E5 - C5 - | D5 - - - - - . .";
// The chorus over C G D Em | C G D D, held notes; and its busier second time (seven bars,
// the eighth turns back to G).
constexpr std::string_view kRockChorus = "E5 - - - G5 - E5 - | D5 - - - B4 - G4 - | A4 - - - D5 - F#5 - | G5 - - - E5 - B4 - |"
                                         " C5 - E5 - G5 - A5 - | B5 - - - G5 - D5 - | A5 - - - F#5 - E5 - | D5 - - - - - . .";
constexpr std::string_view kRockChorusAgain = "E5 - G5 - B5 - A5 G5 | D5 - G5 - B5 - G5 - | A5 - F#5 - D5 - F#5 A5 |"
                                              " G5 - E5 - B4 - E5 - | C5 - E5 - G5 - A5 - | B5 - - - G5 - D5 - |"
                                              " A5 - - - F#5 - E5 -";
// The outro: the verse's first half, then long notes down to the D that leads home.
constexpr std::string_view kRockOutro = "D5 - B4 - G4 A4 B4 D5 | A4 - F#4 - D4 E4 F#4 A4 | B4 - G4 - E4 F#4 G4 B4 |"
                                        " C5 - B4 A4 G4 - E4 - | G5 - - - - - - - | F#5 - - - A5 - - - |"
                                        " G5 - - - E5 - - - | D5 - - - - - . .";

// --- The leak-repair game: tense A minor -------------------------------------------------

constexpr std::string_view kTenseTheme = "E5 - - C5 D5 - E5 - | F5 - E5 D5 C5 - A4 - | D5 - - B4 C5 - D5 - | E5 - G#4 - B4 - D5 -";
constexpr std::string_view kTenseThemeAnswer =
    "E5 - - C5 D5 - E5 - | F5 - A5 - G5 F5 E5 - | D5 - - G5 F5 - D5 - | E5 - - - - - . .";
// Staccato arpeggios for the horn (the eighth bar over E apart, for the turn home).
constexpr std::string_view kTenseStabs = "A4 . A4 . C5 . E5 . | F5 . E5 . C5 . A4 . | G4 . B4 . D5 . G5 . |"
                                         " G#4 - - - B4 - - - | A4 . A4 . C5 . E5 . | A5 . G5 . F5 . C5 . |"
                                         " B4 . D5 . G5 . F5 .";
constexpr std::string_view kTenseStabsEnd = "E5 - D5 - B4 - G#4 -";
// The bridge over F G Am Am | F G E E: long notes high up.
constexpr std::string_view kTenseBridge = "A5 - - - - - G5 - | G5 - - - F5 - E5 - | E5 - - - - - - - | C5 - D5 - E5 - - - |"
                                          " A5 - - - - - G5 - | B5 - - - - - D5 - | E5 - - - - - - - | G#5 - - - - - . .";

/// The bass ostinato in sixteenths: 1 root, 2 octave, 0 rest.
void ostinato(Sequencer& seq, int track, int bar, int root)
{
    static constexpr int steps[kBar] = {1, 0, 1, 1, 0, 1, 1, 0, 1, 0, 1, 1, 0, 1, 2, 0};
    for (int step = 0; step < kBar; ++step) {
        if (steps[step] != 0)
            seq.note(track, bar * kBar + step, root + (steps[step] == 2 ? 12 : 0), 0.8, step % 4 == 0 ? 1.0f : 0.75f);
    }
}

/// Sixteenths up and down the chord an octave above its voicing; every second one only
/// when halved.
void arpeggio(Sequencer& seq, int track, int bar, const std::vector<int>& tones, bool halved = false)
{
    static constexpr int order[8] = {0, 1, 2, 3, 2, 1, 0, 1};
    for (int step = 0; step < kBar; step += halved ? 2 : 1) {
        const int index = order[step % 8];
        const int midi = index >= static_cast<int>(tones.size()) ? tones[0] + 12 : tones[static_cast<std::size_t>(index)];
        seq.note(track, bar * kBar + step, midi + 12, halved ? 1.6 : 0.9, step % 4 == 0 ? 1.0f : 0.7f);
    }
}

// --- The tanker run: driving E minor -------------------------------------------------------

// The theme in two halves: the outro plays only the first.
constexpr std::string_view kRunTheme =
    "E5 - B4 E5 G5 - F#5 E5 | D5 - B4 - G4 A4 B4 - | C5 - G4 C5 E5 - D5 C5 | D5 - A4 D5 F#5 - E5 D5";
constexpr std::string_view kRunThemeEnd =
    "E5 - B4 E5 G5 - A5 B5 | G5 - E5 - B4 - E5 - | E5 - C5 - G5 - E5 - | D#5 - F#5 - B5 - A5 F#5";
constexpr std::string_view kRunThemeHigh = "E5 - B4 E5 G5 - F#5 E5 | D5 - B4 - G4 A4 B4 - | C5 - G4 C5 E5 - D5 C5 |"
                                           " D5 - A4 D5 F#5 - A5 - | B5 - - - A5 G5 F#5 E5 | G5 - - - F#5 E5 D5 B4 |"
                                           " C5 - E5 - G5 - C6 - | B5 - - - - - . .";
// The same verse as a guitar riff an octave down.
constexpr std::string_view kRunRiff = "E4 - G4 - A4 - B4 - | D5 - B4 - A4 - G4 - | C5 - B4 - G4 - E4 - |"
                                      " F#4 - A4 - D5 - F#5 - | E5 - D5 - B4 - G4 - | A4 - B4 - G4 - E4 - |"
                                      " C5 - E5 - G5 - E5 - | D#5 - - - B4 - - -";
// The chorus over C D Em Em | C D B B (seven bars; the eighth, over B, on its own).
constexpr std::string_view kRunChorus = "G5 - - - E5 - C5 - | F#5 - - - D5 - A4 - | B4 - - - E5 - G5 - | B5 - - - - - - - |"
                                        " G5 - - - A5 - G5 - | F#5 - - - A5 - D5 - | D#5 - - - F#5 - B5 -";
constexpr std::string_view kRunChorusEnd = "A5 - - - F#5 - D#5 -";
// The half-time breakdown over Em C G D | Em C, slow and high.
constexpr std::string_view kRunSlow = "E5 - - - - - - - | E5 - - - G5 - - - | D5 - - - - - B4 - | F#5 - - - A5 - - - |"
                                      " B5 - - - - - - - | G5 - - - E5 - - -";

/// Octave-pumping eighths.
void pumpBass(Sequencer& seq, int track, int bar, int root)
{
    for (int eighth = 0; eighth < 8; ++eighth)
        seq.note(track, bar * kBar + eighth * 2, root + (eighth % 2 == 1 ? 12 : 0), 1.5);
}

/// A galloping bass: eighth and two sixteenths on every beat.
void gallopBass(Sequencer& seq, int track, int bar, int root)
{
    for (int beat = 0; beat < 4; ++beat) {
        const int at = bar * kBar + beat * 4;
        seq.note(track, at, root, 1.6, 1.0f);
        seq.note(track, at + 2, root, 0.8, 0.75f);
        seq.note(track, at + 3, beat == 3 ? root + 12 : root, 0.8, 0.8f);
    }
}

/// The run's guitar: a chord on the one, a push on the "and" of two, another on three.
void pushGuitar(Sequencer& seq, int guitar, int bar, int root)
{
    seq.chord(guitar, bar * kBar, power(root), 5);
    seq.chord(guitar, bar * kBar + 6, power(root), 2, 0.7f);
    seq.chord(guitar, bar * kBar + 10, power(root), 5, 0.85f);
}

// --- The dive: calm D major ------------------------------------------------------------------

constexpr std::string_view kDiveTheme = "F#5 - - - A5 - - - | F#5 - E5 - D5 - - - | B4 - - - D5 - E5 - | C#5 - - - - - . .";
constexpr std::string_view kDiveThemeLong =
    "F#5 - - - A5 - - - | F#5 - E5 - D5 - - - | B4 - - - D5 - E5 - | C#5 - - - - - . . |"
    " F#5 - - - A5 - C#6 - | B5 - - - F#5 - D5 - | G5 - F#5 - E5 - D5 -";
constexpr std::string_view kDiveThemeLongEnd = "E5 - - - - - . .";
// The marimba's tune over Gmaj7 A F#m7 Bm7 | Em7 F#m7 Gmaj7 Asus4, and the flute above it.
constexpr std::string_view kDiveBridge = "B4 D5 F#5 - A5 - F#5 - | E5 - C#5 - A4 - E5 - | F#5 - A5 - C#6 - A5 - |"
                                         " D5 - F#5 - B5 - - - | G5 - E5 - B4 - D5 - | C#5 - E5 - A5 - E5 - |"
                                         " D5 - F#5 - B5 - A5 - | D5 - - - E5 - - -";
constexpr std::string_view kDiveBridgeFlute = "B5 - - - - - - - | A5 - - - - - - - | F#5 - - - - - - - | E5 - - - - - . .";

/// Bells up the chord on the eighths: which tone (-1 rest) on each, an octave above.
void bellArpeggio(Sequencer& seq, int track, int bar, const std::vector<int>& tones, float velocity = 1.0f)
{
    static constexpr int order[8] = {0, -1, 2, 1, -1, 3, -1, 2};
    for (int eighth = 0; eighth < 8; ++eighth) {
        const int index = order[eighth];
        if (index < 0)
            continue;
        const int midi = tones[static_cast<std::size_t>(index) % tones.size()] + 12;
        seq.note(track, bar * kBar + eighth * 2, midi, 1, (eighth == 0 ? 0.9f : 0.6f) * velocity);
    }
}

} // namespace

Buffer happyRock(Random&)
{
    // Bright G major rock for the logo and the menu: an intro on ringing chords, the verse
    // and its answer, the chorus, the verse on brass, a breakdown on a plucked arpeggio,
    // two choruses a tone up in A, and an outro in G turning round on D into the intro.
    constexpr int kBars = 72;
    Sequencer seq(128.0, 4, kBar * kBars);
    const Kit kit{seq.addTrack(Instrument(Kind::Kick, 11).setGain(0.9f)),
                  seq.addTrack(Instrument(Kind::Snare, 12).setGain(0.6f)),
                  seq.addTrack(Instrument(Kind::HiHat, 13).setGain(0.35f).setPan(0.3f)),
                  seq.addTrack(Instrument(Kind::OpenHat, 14).setGain(0.22f).setPan(-0.3f)),
                  seq.addTrack(Instrument(Kind::Crash, 18).setGain(0.22f).setPan(-0.35f)),
                  seq.addTrack(Instrument(Kind::Tom, 19).setGain(0.55f).setPan(0.15f))};
    const int bass = seq.addTrack(Instrument(Kind::Bass, 15).setGain(0.55f));
    const int guitar = seq.addTrack(Instrument(Kind::Guitar, 16).setGain(0.28f).setPan(-0.45f));
    const int lead = seq.addTrack(Instrument(Kind::Lead, 17).setGain(0.32f).setPan(0.25f));
    const int brass = seq.addTrack(Instrument(Kind::Brass, 20).setGain(0.3f).setPan(0.2f));
    const int pluck = seq.addTrack(Instrument(Kind::Pluck, 21).setGain(0.24f).setPan(0.4f));
    seq.setEcho(lead, 3, 0.25, 0.22);
    seq.setEcho(brass, 3, 0.2, 0.18);
    seq.setEcho(pluck, 3, 0.35, 0.3);

    constexpr std::string_view verse = "G D Em C | G D C D";
    constexpr std::string_view chorus = "C G D Em | C G D D";
    // The verse's groove; a fill on the last bar of a section.
    auto verseBar = [&](int bar, int index, const Chord& c, bool withFill) {
        const int keep = withFill && index == 7 ? fill(seq, kit, bar, Fill::Snare) : kBar;
        hits(seq, kit.kick, bar, "x.....x.x.......", 1.0f, keep);
        hits(seq, kit.snare, bar, "....x.......x...", 1.0f, keep);
        hits(seq, kit.hat, bar, "x.o.x.o.x.o.x.o.");
        rockBass(seq, bass, bar, c.root(40));
        chug(seq, guitar, bar, c.root(40) + 12);
    };
    // The chorus: a busier kick, open hats on the offbeats, chords left ringing.
    auto chorusBar = [&](int bar, int index, const Chord& c) {
        const int keep = index == 7 ? fill(seq, kit, bar, Fill::Toms) : kBar;
        hits(seq, kit.kick, bar, "x.....x.x.x.....", 1.0f, keep);
        hits(seq, kit.snare, bar, "....x.......x...", 1.0f, keep);
        hits(seq, kit.hat, bar, "x...x...x...x...", 0.8f, keep);
        hits(seq, kit.openHat, bar, "..x...x...x...x.", 1.0f, keep);
        static constexpr int bassLine[8] = {0, 0, 12, 0, 0, 12, 7, 0};
        for (int eighth = 0; eighth < 8; ++eighth)
            seq.note(bass, bar * kBar + eighth * 2, c.root(40) + bassLine[eighth], 1.6, eighth % 2 == 0 ? 1.0f : 0.8f);
        const int root = c.root(40) + 12;
        seq.chord(guitar, bar * kBar, power(root), 6);
        seq.chord(guitar, bar * kBar + 6, power(root), 4, 0.8f);
        seq.chord(guitar, bar * kBar + 10, power(root), 6, 0.9f);
        if (index % 4 == 0)
            crash(seq, kit, bar);
    };

    int bar = 0;
    // Intro: four bars of ringing chords over hats, then the band without the lead.
    crash(seq, kit, 0);
    bar = section(bar, verse, 0, [&](int b, int i, const Chord& c) {
        if (i < 4) {
            seq.chord(guitar, b * kBar, power(c.root(40) + 12), 14, 0.8f);
            hits(seq, kit.kick, b, "x...............");
            hits(seq, kit.hat, b, "o.o.o.o.o.o.o.o.", 0.8f);
            if (i == 3)
                hits(seq, kit.snare, b, "............x.xx", 0.7f);
            return;
        }
        if (i == 4)
            crash(seq, kit, b);
        verseBar(b, i, c, true);
    });
    // Verse and its answer.
    crash(seq, kit, bar);
    phrase(seq, lead, bar, kRockVerse);
    bar = section(bar, verse, 0, [&](int b, int i, const Chord& c) { verseBar(b, i, c, false); });
    crash(seq, kit, bar);
    phrase(seq, lead, bar, kRockVerseAnswer);
    bar = section(bar, verse, 0, [&](int b, int i, const Chord& c) { verseBar(b, i, c, true); });
    // Chorus.
    phrase(seq, lead, bar, kRockChorus);
    bar = section(bar, chorus, 0, chorusBar);
    // The verse on brass.
    crash(seq, kit, bar);
    phrase(seq, brass, bar, kRockVerseBrass);
    bar = section(bar, verse, 0, [&](int b, int i, const Chord& c) { verseBar(b, i, c, i == 7); });
    // Breakdown: bass and chords held, a plucked arpeggio; the drums come back and roll.
    bar = section(bar, "Em C G D | Em C D D", 0, [&](int b, int i, const Chord& c) {
        seq.note(bass, b * kBar, c.root(40), 14, 0.9f);
        seq.chord(guitar, b * kBar, power(c.root(40) + 12), 14, 0.5f);
        arpeggio(seq, pluck, b, c.tones(54), i < 4);
        hits(seq, kit.hat, b, "o...o...o...o...", 0.7f);
        if (i < 4)
            hits(seq, kit.kick, b, "x...............");
        else if (i < 6)
            hits(seq, kit.kick, b, "x.......x.......");
        else
            hits(seq, kit.kick, b, "x...x...x...x...");
        if (i == 6)
            for (int eighth = 0; eighth < 8; ++eighth)
                seq.note(kit.snare, b * kBar + eighth * 2, 60, 1, 0.3f + 0.05f * static_cast<float>(eighth));
        if (i == 7)
            fill(seq, kit, b, Fill::Roll);
    });
    // Two choruses a tone up, the brass doubling the lead an octave down; the second
    // turns back on D towards G.
    phrase(seq, lead, bar, kRockChorus, 1.0f, 2);
    phrase(seq, brass, bar, kRockChorus, 0.7f, 2 - 12);
    bar = section(bar, chorus, 2, chorusBar);
    phrase(seq, lead, bar, kRockChorusAgain, 1.0f, 2);
    phrase(seq, lead, bar + 7, "F#5 - - - D5 - A4 -");
    bar = section(bar, "D A E F#m | D A E D", 0, chorusBar);
    // Outro in G: the verse's first half, then long notes and toms turning into the intro.
    crash(seq, kit, bar);
    phrase(seq, lead, bar, kRockOutro);
    bar = section(bar, verse, 0, [&](int b, int i, const Chord& c) {
        if (i < 7) {
            verseBar(b, i, c, false);
            return;
        }
        const int keep = fill(seq, kit, b, Fill::Toms);
        hits(seq, kit.kick, b, "x.....x.", 1.0f, keep);
        hits(seq, kit.snare, b, "....x...", 1.0f, keep);
        hits(seq, kit.hat, b, "x.o.x.o.x.o.x.o.");
        rockBass(seq, bass, b, c.root(40));
        seq.chord(guitar, b * kBar, power(c.root(40) + 12), 8);
    });
    expectBars(bar, kBars, "bensound_happyrock");
    return seq.render(2);
}

Buffer richMusic(Random&)
{
    // Tense, busy A minor for the leak-repair game: an intro of arpeggio and pad, the theme
    // and its answer, a bridge with horn stabs, the theme as horn stabs, a breakdown that
    // ticks and rises, the theme, bridge and stabs a semitone up in B flat minor, and an
    // outro thinning out to the intro's texture.
    constexpr int kBars = 80;
    Sequencer seq(140.0, 4, kBar * kBars);
    const Kit kit{seq.addTrack(Instrument(Kind::Kick, 21).setGain(0.9f)),
                  seq.addTrack(Instrument(Kind::Snare, 22).setGain(0.55f)),
                  seq.addTrack(Instrument(Kind::HiHat, 24).setGain(0.3f).setPan(-0.3f)),
                  seq.addTrack(Instrument(Kind::OpenHat, 34).setGain(0.18f).setPan(0.3f)),
                  seq.addTrack(Instrument(Kind::Crash, 35).setGain(0.2f).setPan(0.35f)),
                  seq.addTrack(Instrument(Kind::Tom, 36).setGain(0.5f).setPan(-0.15f))};
    const int clap = seq.addTrack(Instrument(Kind::Clap, 23).setGain(0.3f).setPan(0.15f));
    const int shaker = seq.addTrack(Instrument(Kind::Shaker, 25).setGain(0.2f).setPan(0.4f));
    const int bass = seq.addTrack(Instrument(Kind::Bass, 26).setGain(0.5f));
    const int pad = seq.addTrack(Instrument(Kind::Pad, 27).setGain(0.16f).setPan(-0.2f));
    const int arp = seq.addTrack(Instrument(Kind::Pluck, 28).setGain(0.22f).setPan(0.35f));
    const int lead = seq.addTrack(Instrument(Kind::Lead, 29).setGain(0.28f).setPan(-0.1f));
    const int brass = seq.addTrack(Instrument(Kind::Brass, 30).setGain(0.26f).setPan(0.2f));
    const int sweep = seq.addTrack(Instrument(Kind::Sweep, 37).setGain(0.2f).setPan(-0.25f));
    seq.setEcho(arp, 3, 0.3, 0.25);
    seq.setEcho(lead, 6, 0.2, 0.15);
    seq.setEcho(brass, 3, 0.2, 0.15);

    constexpr std::string_view theme = "Am F G E | Am F G E";
    // The pad and the arpeggio run under every section but the breakdown.
    auto harmony = [&](int bar, const Chord& c) {
        seq.chord(pad, bar * kBar, c.tones(55), kBar);
        arpeggio(seq, arp, bar, c.tones(55));
    };
    auto groove = [&](int bar, int index, const Chord& c, bool up) {
        const int keep = index == 7 ? fill(seq, kit, bar, Fill::Snare) : kBar;
        hits(seq, kit.kick, bar, up ? "x.....x.x.x...x." : "x.....x.x.x.....", 1.0f, keep);
        hits(seq, kit.snare, bar, "....x.......x...", 1.0f, keep);
        hits(seq, clap, bar, "............x...", 1.0f, keep);
        hits(seq, kit.hat, bar, up ? "xoxoxoxoxoxoxoxo" : "x.x.x.x.x.x.x.xx");
        hits(seq, shaker, bar, ".o.o.o.o.o.o.o.o");
        ostinato(seq, bass, bar, c.root(40));
        harmony(bar, c);
    };
    // The bridge: a syncopated kick, claps on two and four, horn stabs on the chord.
    auto bridge = [&](int bar, int index, const Chord& c) {
        const int keep = index == 7 ? fill(seq, kit, bar, Fill::Toms) : kBar;
        hits(seq, kit.kick, bar, "x..x..x...x..x..", 1.0f, keep);
        hits(seq, kit.snare, bar, "....x.......x...", 1.0f, keep);
        hits(seq, clap, bar, "....x.......x...", 1.0f, keep);
        hits(seq, kit.hat, bar, "x.x.x.x.x.x.x.x.");
        hits(seq, kit.openHat, bar, "..x...x...x...x.", 0.8f, keep);
        ostinato(seq, bass, bar, c.root(40));
        harmony(bar, c);
        for (int step : {0, 3, 6, 10})
            seq.chord(brass, bar * kBar + step, c.tones(60), 1.5, step == 0 ? 0.8f : 0.6f);
        if (index % 4 == 0)
            crash(seq, kit, bar, 0.8f);
    };

    int bar = 0;
    // Intro: arpeggio, pad and hats, then kick and bass, a rise into the theme.
    bar = section(bar, theme, 0, [&](int b, int i, const Chord& c) {
        harmony(b, c);
        hits(seq, kit.hat, b, "x.x.x.x.x.x.x.xx", i < 4 ? 0.6f : 0.85f);
        hits(seq, shaker, b, ".o.o.o.o.o.o.o.o");
        if (i >= 4) {
            const int keep = i == 7 ? fill(seq, kit, b, Fill::Snare) : kBar;
            hits(seq, kit.kick, b, "x.......x.......", 1.0f, keep);
            ostinato(seq, bass, b, c.root(40));
        }
        if (i == 6)
            seq.note(sweep, b * kBar, 60, 2 * kBar);
    });
    // The theme: groove alone, then the lead joins; the theme again with its answer.
    crash(seq, kit, bar);
    phrase(seq, lead, bar + 4, kTenseTheme);
    bar = section(bar, theme, 0, [&](int b, int i, const Chord& c) { groove(b, i, c, false); });
    crash(seq, kit, bar);
    phrase(seq, lead, bar, kTenseTheme);
    phrase(seq, lead, bar + 4, kTenseThemeAnswer);
    bar = section(bar, theme, 0, [&](int b, int i, const Chord& c) { groove(b, i, c, false); });
    // Bridge.
    phrase(seq, lead, bar, kTenseBridge);
    bar = section(bar, "F G Am Am | F G E E", 0, bridge);
    // The theme as horn stabs.
    crash(seq, kit, bar);
    phrase(seq, brass, bar, kTenseStabs);
    phrase(seq, brass, bar + 7, kTenseStabsEnd);
    bar = section(bar, theme, 0, [&](int b, int i, const Chord& c) { groove(b, i, c, false); });
    // Breakdown: no drums but a ticking hat; bass and pad held, the arpeggio halved; the
    // kick comes back, the snare rolls and the sweep rises.
    bar = section(bar, "Am Am F F | Dm Dm E E", 0, [&](int b, int i, const Chord& c) {
        seq.chord(pad, b * kBar, c.tones(55), kBar);
        arpeggio(seq, arp, b, c.tones(55), i < 6);
        seq.note(bass, b * kBar, c.root(40), 14, 0.85f);
        hits(seq, kit.hat, b, "xooxooxoxooxooxo", 0.55f);
        hits(seq, shaker, b, ".o.o.o.o.o.o.o.o");
        if (i >= 4)
            hits(seq, kit.kick, b, i < 6 ? "x.......x......." : "x...x...x...x...");
        if (i == 6)
            seq.note(sweep, b * kBar, 60, 2 * kBar);
        if (i == 7)
            fill(seq, kit, b, Fill::Roll);
    });
    // A semitone up: the theme and its answer, the bridge, the stabs on the lead with the
    // horn an octave down; the last bar's E leads back to A minor.
    crash(seq, kit, bar);
    phrase(seq, lead, bar, kTenseTheme, 1.0f, 1);
    phrase(seq, lead, bar + 4, kTenseThemeAnswer, 1.0f, 1);
    bar = section(bar, theme, 1, [&](int b, int i, const Chord& c) { groove(b, i, c, true); });
    phrase(seq, lead, bar, kTenseBridge, 1.0f, 1);
    bar = section(bar, "F G Am Am | F G E E", 1, bridge);
    crash(seq, kit, bar);
    phrase(seq, lead, bar, kTenseStabs, 1.0f, 1);
    phrase(seq, brass, bar, kTenseStabs, 0.6f, 1 - 12);
    phrase(seq, lead, bar + 7, kTenseStabsEnd);
    phrase(seq, brass, bar + 7, kTenseStabsEnd, 0.6f, -12);
    bar = section(bar, "Bbm Gb Ab F | Bbm Gb Ab E", 0, [&](int b, int i, const Chord& c) { groove(b, i, c, true); });
    // Outro: the groove without the lead, then the drums leave, down to the intro's texture.
    crash(seq, kit, bar);
    bar = section(bar, theme, 0, [&](int b, int i, const Chord& c) {
        if (i < 4) {
            groove(b, i, c, false);
            return;
        }
        harmony(b, c);
        hits(seq, kit.hat, b, "x.x.x.x.x.x.x.xx", i < 6 ? 0.85f : 0.6f);
        hits(seq, shaker, b, ".o.o.o.o.o.o.o.o");
        if (i < 6)
            ostinato(seq, bass, b, c.root(40));
    });
    expectBars(bar, kBars, "Rich_music");
    return seq.render(2);
}

Buffer manDown(Random&)
{
    // Driving E minor for the tanker run: four on the floor, pumping octave bass. An intro
    // that builds from kick and bass, the theme high and low, a galloping chorus, the theme
    // as a guitar riff, a half-time breakdown, the theme and chorus a tone up in F sharp
    // minor, and an outro that turns on B into the intro.
    constexpr int kBars = 88;
    Sequencer seq(150.0, 4, kBar * kBars);
    const Kit kit{seq.addTrack(Instrument(Kind::Kick, 31).setGain(1.0f)),
                  seq.addTrack(Instrument(Kind::Snare, 32).setGain(0.55f)),
                  seq.addTrack(Instrument(Kind::HiHat, 35).setGain(0.22f).setPan(-0.35f)),
                  seq.addTrack(Instrument(Kind::OpenHat, 34).setGain(0.25f).setPan(0.3f)),
                  seq.addTrack(Instrument(Kind::Crash, 39).setGain(0.22f).setPan(-0.3f)),
                  seq.addTrack(Instrument(Kind::Tom, 40).setGain(0.55f).setPan(0.2f))};
    const int clap = seq.addTrack(Instrument(Kind::Clap, 33).setGain(0.35f).setPan(-0.1f));
    const int bass = seq.addTrack(Instrument(Kind::Bass, 36).setGain(0.55f).setBrightness(1.2));
    const int guitar = seq.addTrack(Instrument(Kind::Guitar, 37).setGain(0.2f).setPan(0.45f));
    const int lead =
        seq.addTrack(Instrument(Kind::Lead, 38).setGain(0.26f).setPan(-0.2f).setWaveform(Waveform::Saw).setBrightness(0.9));
    const int riff = seq.addTrack(Instrument(Kind::Guitar, 43).setGain(0.24f).setPan(-0.3f).setBrightness(1.2));
    const int pad = seq.addTrack(Instrument(Kind::Pad, 42).setGain(0.14f).setPan(0.15f));
    const int sweep = seq.addTrack(Instrument(Kind::Sweep, 41).setGain(0.22f).setPan(0.25f));
    seq.setEcho(lead, 3, 0.3, 0.25);
    seq.setEcho(riff, 3, 0.25, 0.2);

    constexpr std::string_view verse = "Em Em C D | Em Em C B";
    constexpr std::string_view chorus = "C D Em Em | C D B B";
    auto drive = [&](int bar, int index, bool sixteenths) {
        const int keep = index == 7 ? fill(seq, kit, bar, Fill::Snare) : kBar;
        hits(seq, kit.kick, bar, "x...x...x...x...", 1.0f, keep);
        hits(seq, kit.snare, bar, "....x.......x...", 1.0f, keep);
        hits(seq, clap, bar, "....x.......x...", 1.0f, keep);
        hits(seq, kit.openHat, bar, "..x...x...x...x.", 1.0f, keep);
        hits(seq, kit.hat, bar, sixteenths ? "xoooxoooxoooxooo" : "xo.oxo.oxo.oxo.o");
    };
    auto verseBar = [&](int bar, int index, const Chord& c, bool sixteenths) {
        drive(bar, index, sixteenths);
        pumpBass(seq, bass, bar, c.root(35));
        pushGuitar(seq, guitar, bar, c.root(35) + 12);
    };
    // The chorus: galloping bass, the pad, chords held through the bar.
    auto chorusBar = [&](int bar, int index, const Chord& c) {
        const int keep = index == 7 ? fill(seq, kit, bar, Fill::Toms) : kBar;
        hits(seq, kit.kick, bar, "x...x...x...x...", 1.0f, keep);
        hits(seq, kit.snare, bar, "....x.......x...", 1.0f, keep);
        hits(seq, clap, bar, "....x.......x...", 1.0f, keep);
        hits(seq, kit.hat, bar, "xoooxoooxoooxooo");
        hits(seq, kit.openHat, bar, "..x...x...x...x.", 1.0f, keep);
        gallopBass(seq, bass, bar, c.root(35));
        seq.chord(guitar, bar * kBar, power(c.root(35) + 12), 14, 0.9f);
        seq.chord(pad, bar * kBar, c.tones(55), kBar);
        if (index % 4 == 0)
            crash(seq, kit, bar);
    };

    int bar = 0;
    // Intro: kick and bass, the hats creeping in, then the band, a sweep and a fill.
    bar = section(bar, verse, 0, [&](int b, int i, const Chord& c) {
        pumpBass(seq, bass, b, c.root(35));
        if (i < 4) {
            hits(seq, kit.kick, b, "x...x...x...x...");
            if (i >= 2)
                hits(seq, kit.hat, b, "xoooxoooxoooxooo", 0.4f + 0.2f * static_cast<float>(i - 2));
            return;
        }
        if (i == 4)
            crash(seq, kit, b);
        drive(b, i, false);
        pushGuitar(seq, guitar, b, c.root(35) + 12);
        if (i == 6)
            seq.note(sweep, b * kBar, 60, 2 * kBar);
    });
    // The theme, then higher.
    crash(seq, kit, bar);
    phrase(seq, lead, bar, kRunTheme);
    phrase(seq, lead, bar + 4, kRunThemeEnd);
    bar = section(bar, verse, 0, [&](int b, int i, const Chord& c) { verseBar(b, i, c, false); });
    crash(seq, kit, bar);
    phrase(seq, lead, bar, kRunThemeHigh);
    bar = section(bar, verse, 0, [&](int b, int i, const Chord& c) { verseBar(b, i, c, false); });
    // Chorus.
    phrase(seq, lead, bar, kRunChorus);
    phrase(seq, lead, bar + 7, kRunChorusEnd);
    bar = section(bar, chorus, 0, chorusBar);
    // The theme as a guitar riff.
    crash(seq, kit, bar);
    phrase(seq, riff, bar, kRunRiff);
    bar = section(bar, verse, 0, [&](int b, int i, const Chord& c) { verseBar(b, i, c, true); });
    // The chorus again, the riff guitar doubling the lead an octave down.
    phrase(seq, lead, bar, kRunChorus);
    phrase(seq, lead, bar + 7, kRunChorusEnd);
    phrase(seq, riff, bar, kRunChorus, 0.75f, -12);
    phrase(seq, riff, bar + 7, kRunChorusEnd, 0.75f, -12);
    bar = section(bar, chorus, 0, chorusBar);
    // Breakdown in half time: kick on one and three, the pad and a slow lead; then a roll
    // and a sweep.
    crash(seq, kit, bar, 0.8f);
    phrase(seq, lead, bar, kRunSlow, 0.85f);
    bar = section(bar, "Em C G D | Em C D B", 0, [&](int b, int i, const Chord& c) {
        seq.chord(pad, b * kBar, c.tones(55), kBar);
        seq.note(bass, b * kBar, c.root(35), 7, 0.9f);
        seq.note(bass, b * kBar + 8, c.root(35), 7, 0.8f);
        if (i < 6) {
            hits(seq, kit.kick, b, "x.......x.......");
            hits(seq, kit.snare, b, "........x.......", 0.8f);
            hits(seq, kit.openHat, b, "..x...x...x...x.", 0.5f);
            seq.chord(guitar, b * kBar, power(c.root(35) + 12), 14, 0.5f);
            return;
        }
        hits(seq, kit.kick, b, "x...x...x...x...");
        if (i == 6) {
            for (int eighth = 0; eighth < 8; ++eighth)
                seq.note(kit.snare, b * kBar + eighth * 2, 60, 1, 0.3f + 0.05f * static_cast<float>(eighth));
            seq.note(sweep, b * kBar, 60, 2 * kBar);
        } else {
            fill(seq, kit, b, Fill::Roll);
        }
    });
    // A tone up: the theme, the theme higher with the riff under it, and the chorus, whose
    // last bar turns on B back to E minor.
    crash(seq, kit, bar);
    phrase(seq, lead, bar, kRunTheme, 1.0f, 2);
    phrase(seq, lead, bar + 4, kRunThemeEnd, 1.0f, 2);
    bar = section(bar, verse, 2, [&](int b, int i, const Chord& c) { verseBar(b, i, c, true); });
    crash(seq, kit, bar);
    phrase(seq, lead, bar, kRunThemeHigh, 1.0f, 2);
    phrase(seq, riff, bar, kRunRiff, 0.7f, 2);
    bar = section(bar, verse, 2, [&](int b, int i, const Chord& c) { verseBar(b, i, c, true); });
    phrase(seq, lead, bar, kRunChorus, 1.0f, 2);
    phrase(seq, lead, bar + 7, kRunChorusEnd);
    bar = section(bar, "D E F#m F#m | D E C# B", 0, chorusBar);
    // Outro: the theme's first half, the band alone, toms into the intro's kick and bass.
    crash(seq, kit, bar);
    phrase(seq, lead, bar, kRunTheme);
    bar = section(bar, verse, 0, [&](int b, int i, const Chord& c) {
        if (i < 7) {
            verseBar(b, i, c, false);
            return;
        }
        const int keep = fill(seq, kit, b, Fill::Toms);
        hits(seq, kit.kick, b, "x...x...", 1.0f, keep);
        hits(seq, kit.snare, b, "....x...", 1.0f, keep);
        hits(seq, kit.hat, b, "xo.oxo.oxo.oxo.o");
        pumpBass(seq, bass, b, c.root(35));
        seq.chord(guitar, b * kBar, power(c.root(35) + 12), 8);
    });
    expectBars(bar, kBars, "Man_Down");
    return seq.render(2);
}

Buffer deepBlue(Random&)
{
    // Calm and wide for the dive: Dmaj7 Bm7 Gmaj7 A, slow bells echoing over a soft pad.
    // An intro of pad and bass, the flute's theme and its longer answer, a bridge where the
    // marimba sings, a still breakdown, the theme on bells a tone up in E, and an outro
    // thinning out to the intro's pad.
    constexpr int kBars = 48;
    Sequencer seq(80.0, 4, kBar * kBars);
    const int pad = seq.addTrack(Instrument(Kind::Pad, 41).setGain(0.2f).setBrightness(0.7).setDecay(1.4));
    const int bass = seq.addTrack(Instrument(Kind::Bass, 42).setGain(0.4f).setBrightness(0.35).setDecay(4.0));
    const int bells = seq.addTrack(Instrument(Kind::Bell, 43).setGain(0.3f).setPan(0.35f).setDecay(0.6));
    const int marimba = seq.addTrack(Instrument(Kind::Marimba, 44).setGain(0.22f).setPan(-0.35f));
    const int shaker = seq.addTrack(Instrument(Kind::Shaker, 45).setGain(0.08f).setPan(0.2f).setBrightness(0.8));
    const int flute = seq.addTrack(
        Instrument(Kind::Lead, 46).setGain(0.2f).setWaveform(Waveform::Triangle).setBrightness(0.55).setDecay(3.0));
    const int chime = seq.addTrack(Instrument(Kind::Bell, 47).setGain(0.26f).setPan(-0.15f).setDecay(0.8));
    seq.setEcho(bells, 6, 0.45, 0.4);
    seq.setEcho(marimba, 3, 0.35, 0.3);
    seq.setEcho(flute, 8, 0.3, 0.25);
    seq.setEcho(chime, 6, 0.35, 0.3);

    constexpr std::string_view theme = "Dmaj7 Bm7 Gmaj7 Aadd9 | Dmaj7 Bm7 Gmaj7 Aadd9";
    // Pad and bass under every bar; the window of the voicing moves with the key.
    auto ground = [&](int bar, const Chord& c, int window = 62) {
        seq.chord(pad, bar * kBar, c.tones(window), kBar);
        seq.note(bass, bar * kBar, c.root(31), 12);
    };
    auto themeBar = [&](int bar, int index, const Chord& c) {
        ground(bar, c);
        bellArpeggio(seq, bells, bar, c.tones(62));
        if (index % 2 == 1)
            seq.note(marimba, bar * kBar + 12, c.tones(62)[2] + 12, 1, 0.7f);
        hits(seq, shaker, bar, "..o...o...o...o.");
    };

    int bar = 0;
    // Intro: pad and bass, the bells joining softly.
    bar = section(bar, "Dmaj7 Bm7 Gmaj7 Aadd9", 0, [&](int b, int i, const Chord& c) {
        ground(b, c);
        if (i >= 2)
            bellArpeggio(seq, bells, b, c.tones(62), 0.6f);
    });
    // The theme: bells and marimba, the flute in the second half; then its longer answer.
    phrase(seq, flute, bar + 4, kDiveTheme);
    bar = section(bar, theme, 0, themeBar);
    phrase(seq, flute, bar, kDiveThemeLong);
    phrase(seq, flute, bar + 7, kDiveThemeLongEnd);
    bar = section(bar, theme, 0, themeBar);
    // Bridge: the marimba's tune over sparse bells, the flute holding long notes above.
    phrase(seq, marimba, bar, kDiveBridge);
    phrase(seq, flute, bar + 4, kDiveBridgeFlute, 0.8f);
    bar = section(bar, "Gmaj7 Aadd9 F#m7 Bm7 | Em7 F#m7 Gmaj7 Asus4", 0, [&](int b, int, const Chord& c) {
        ground(b, c);
        const std::vector<int> tones = c.tones(62);
        seq.note(bells, b * kBar, tones[0] + 12, 1, 0.6f);
        seq.note(bells, b * kBar + 8, tones[2] + 12, 1, 0.45f);
        hits(seq, shaker, b, "..o...o...o...o.");
    });
    // Breakdown: the pad and slow bells alone.
    bar = section(bar, "Gmaj7 Gmaj7 Asus4 Aadd9", 0, [&](int b, int, const Chord& c) {
        ground(b, c);
        const std::vector<int> tones = c.tones(62);
        for (int quarter = 0; quarter < 4; ++quarter)
            seq.note(bells, b * kBar + quarter * 4, tones[static_cast<std::size_t>(quarter) % tones.size()] + 12, 1,
                     quarter == 0 ? 0.6f : 0.4f);
    });
    // A tone up in E: the theme's answer on the chimes over a marimba arpeggio; the last bar
    // on A leads home to D.
    phrase(seq, chime, bar, kDiveThemeLong, 1.0f, 2);
    phrase(seq, chime, bar + 7, "E5 - - - C#5 - . .");
    bar = section(bar, "Emaj7 C#m7 Aadd9 Badd9 | Emaj7 C#m7 Aadd9 Aadd9", 0, [&](int b, int i, const Chord& c) {
        ground(b, c, i == 7 ? 62 : 64);
        const std::vector<int> tones = c.tones(i == 7 ? 62 : 64);
        static constexpr int order[8] = {0, 1, 2, 3, 2, 1, 3, 2};
        for (int eighth = 0; eighth < 8; ++eighth)
            seq.note(marimba, b * kBar + eighth * 2, tones[static_cast<std::size_t>(order[eighth]) % tones.size()], 1,
                     eighth % 4 == 0 ? 0.7f : 0.5f);
        hits(seq, shaker, b, "..o...o...o...o.");
    });
    // Outro: the theme once more on the flute, then the pad and soft bells, ending on A.
    phrase(seq, flute, bar, kDiveTheme);
    bar = section(bar, "Dmaj7 Bm7 Gmaj7 Aadd9 | Gmaj7 Gmaj7 Asus4 Aadd9", 0, [&](int b, int i, const Chord& c) {
        if (i < 4) {
            themeBar(b, i, c);
            return;
        }
        ground(b, c);
        if (i < 6)
            bellArpeggio(seq, bells, b, c.tones(62), 0.6f);
        else
            seq.note(bells, b * kBar, c.tones(62)[0] + 12, 1, 0.45f);
    });
    expectBars(bar, kBars, "bensound_deepblue_recortado");
    return seq.render(2);
}

} // namespace sfxgen::recipes
