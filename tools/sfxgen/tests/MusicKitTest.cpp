#include "Buffer.h"
#include "Chord.h"
#include "Instrument.h"
#include "Sequencer.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace sfxgen;

// Chord names as the recipes write them, voiced into a window so a progression moves by
// small steps, and moved by a key change.
TEST(MusicKit, ChordsAreReadFromTheirNamesAndVoicedIntoAWindow)
{
    const struct {
        const char* name;
        int transpose;
        int root;
        std::vector<int> tones;
    } cases[] = {
        {"G", 0, 43, {55, 59, 62}},          {"D", 0, 50, {54, 57, 62}},     {"Em", 0, 40, {55, 59, 64}},
        {"F#m", 0, 42, {54, 57, 61}},        {"Bb", 0, 46, {58, 62, 65}},    {"Bbm", 0, 46, {58, 61, 65}},
        {"Dmaj7", 0, 50, {54, 57, 61, 62}},  {"Bm7", 0, 47, {54, 57, 59, 62}}, {"E7", 0, 40, {56, 59, 62, 64}},
        {"Asus4", 0, 45, {57, 62, 64}},      {"Aadd9", 0, 45, {57, 59, 61, 64}}, {"C", 2, 50, {54, 57, 62}},
        {"E", -5, 47, {54, 59, 63}},
    };
    for (const auto& c : cases) {
        const Chord chord = Chord::named(c.name, c.transpose);
        EXPECT_EQ(chord.root(40), c.root) << c.name;
        EXPECT_EQ(chord.tones(54), c.tones) << c.name;
    }
    const std::vector<Chord> bars = Chord::progression("Am F | G E", 1);
    ASSERT_EQ(bars.size(), 4u);
    EXPECT_EQ(bars[3].root(40), 41); // E a semitone up: F
}

// Hits written over a range of steps sound only there, each as its note rendered alone at
// its own velocity, though repeated notes are rendered once.
TEST(MusicKit, PatternsOverARangeSoundAsTheirNotesAlone)
{
    Sequencer seq(60.0, 4, 16); // steps of 0.25 s, longer than a hi-hat
    const Instrument hat(Instrument::Kind::HiHat, 7);
    const int track = seq.addTrack(hat);
    seq.pattern(track, 4, 12, "x.o.", 60.0, 0.8f);
    const Buffer loop = seq.render(1);
    const auto s = loop.channel(0);
    const std::size_t step = seq.stepFrames();
    const Buffer accent = hat.note(60, 0.25 * 0.92, 0.8f);
    const Buffer soft = hat.note(60, 0.25 * 0.92, 0.55f * 0.8f);
    ASSERT_LT(accent.frames(), step);
    for (int at : {4, 6, 8, 10}) {
        const Buffer& alone = at % 4 == 0 ? accent : soft;
        for (std::size_t i = 0; i < alone.frames(); i += 97)
            ASSERT_FLOAT_EQ(s[at * step + i], alone.channel(0)[i]) << "step " << at << " frame " << i;
    }
    for (std::size_t i = 0; i < 4 * step; ++i)
        ASSERT_EQ(s[i], 0.0f) << "before the range, frame " << i;
    for (std::size_t i = 11 * step; i < loop.frames(); ++i)
        ASSERT_EQ(s[i], 0.0f) << "after the range, frame " << i;
}

} // namespace
