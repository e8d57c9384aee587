// The sound manager's channels: one-shots overlap, a loop replaces, stops per channel, the flat
// list mapped by the lengths of the lists, and values beyond a list refused with a log line.
#include "tests/framework/sound/SoundTestSupport.h"

namespace sound_tests {
namespace {

using Kestro::Sound::SoundManager;
using Kestro::Sound::SoundType;

// The manager has its full lists here, so the flat value and the clip's name must agree one for
// one.
TEST_F(SoundTest, EveryFlatValueNamesTheClipOfTheSameName) {
    SoundManager* m = MakeManager();
    const auto names = engine::EnumNames<SoundEnum>::Names();
    // Stops the test if the list has grown or shrunk, as the bounds in the loop are written for 3
    // ambient, 4 music, 20 effect and 14 interface names.
    ASSERT_EQ(names.size(), 41u);
    for (size_t v = 0; v < names.size(); ++v) {
        // For example 26 is the last effect and 27 the first interface sound.
        const char* channel = v < 3 ? "ambient" : v < 7 ? "music" : v < 27 ? "sfx" : "ui";
        m->OnPlayOneShoot(static_cast<SoundEnum>(v));
        // Reading empties the record, so each pass sees only its own sound.
        EXPECT_EQ(Sounds(), std::string(channel) + " " + std::string(names[v])) << "value " << v;
    }
    EXPECT_TRUE(SoundLog().empty());
}

// The same effect twice counts as two sounds, neither cutting off the other. A channel reports
// playing while at least one of its one-shots still sounds, which the two waits at the end follow
// down to silence.
TEST_F(SoundTest, PerKindOneShotsOverlapOnTheirChannel) {
    SoundManager* m = MakeManager();
    m->OnPlayOneShootSFX(SoundEnumSFX::Splash);
    m->OnPlayOneShootSFX(SoundEnumSFX::Splash);
    m->OnPlayOneShootSFX(SoundEnumSFX::RealisticPunch);
    m->OnPlayOneShootUI(SoundEnumUI::fd1);
    m->OnPlayOneShootMusic(SoundEnumMusic::Rich_music);
    m->OnPlayOneShootAmbient(SoundEnumAmbient::Forest2);
    EXPECT_EQ(Sounds(), "sfx Splash, sfx Splash, sfx RealisticPunch, ui fd1, music Rich_music, ambient Forest2");
    EXPECT_TRUE(m->IsPlayingSFX() && m->IsPlayingUI() && m->IsPlayingMusic() && m->IsPlayingAmbient());
    // The punch ends first; the splashes still sound.
    Outlast(Clip("RealisticPunch"));
    EXPECT_TRUE(m->IsPlayingSFX());
    // Both splashes began in the same frame and end together, so one wait covers them.
    Outlast(Clip("Splash"));
    EXPECT_FALSE(m->IsPlayingSFX());
}

// Both calls put a clip on the channel and start it, so the record and the source's clip look the
// same. The difference shows only once the short clip has ended: either the one-shot beneath it is
// still heard or it was stopped.
TEST_F(SoundTest, ALoopStopsItsChannelFirstAndSetClipPlayDoesNot) {
    // The ambience list holds a short clip first, so the one-shot outlasts it.
    struct Case {
        const char* name;
        bool loopShoot;
        bool stillPlaying;
    };
    for (const Case c : {Case{"OnPlayAmbient keeps the one-shot", false, true}, Case{"OnPlayLoopShoot stops it", true, false}}) {
        SoundManager* m = MakeManager();
        // Value 0, BubblesInCaveModify, now means plop_4, because a value is a place in the list.
        // Forest2 keeps its place at 1.
        m->ambient = {Clip("plop_4"), Clip("Forest2"), Clip("Road")};
        m->OnPlayOneShootAmbient(SoundEnumAmbient::Forest2);
        if (c.loopShoot) m->OnPlayLoopShoot(SoundEnum::BubblesInCaveModify);
        else m->OnPlayAmbient(SoundEnumAmbient::BubblesInCaveModify);
        EXPECT_EQ(Sounds(), "ambient Forest2, ambient plop_4") << c.name;
        EXPECT_EQ(m->ambientSource->clip, Clip("plop_4")) << c.name;
        Outlast(Clip("plop_4"));
        EXPECT_EQ(m->IsPlayingAmbient(), c.stillPlaying) << c.name;
        // The manager goes at the end of each pass, so the next one starts with no other manager
        // and no sound left over.
        World().Destroy(&m->GetObject());
        Frames(1);
    }
}

TEST_F(SoundTest, ALoopReplacesTheLastOne) {
    SoundManager* m = MakeManager();
    // Set by hand, so that the wait below tests a loop and not the length of a clip.
    m->musicSource->loop = true;
    m->OnPlayLoopShoot(SoundEnum::Man_Down);
    m->OnPlayLoopShoot(SoundEnum::Rich_music);
    EXPECT_EQ(Sounds(), "music Man_Down, music Rich_music");
    // The record lists both because both were started; the clip on the source shows which one
    // holds the channel now.
    EXPECT_EQ(m->musicSource->clip, Clip("Rich_music"));
    Frames(60 * 30);  // a loop plays on
    EXPECT_TRUE(m->IsPlayingMusic());
    m->StopLoopShoot(SoundType::Music);
    EXPECT_FALSE(m->IsPlayingMusic());
}

TEST_F(SoundTest, StopsWholeChannels) {
    SoundManager* m = MakeManager();
    // One sound on each channel, the ambience as a loop and the rest as one-shots, so a stop has
    // to reach both sorts.
    auto playAll = [&] {
        m->OnPlayLoopShoot(SoundEnum::Forest2);
        m->OnPlayOneShoot(SoundEnum::Rich_music);
        m->OnPlayOneShoot(SoundEnum::Whale2);
        m->OnPlayOneShoot(SoundEnum::fd1);
    };
    // One letter for each channel in a fixed order, a dash for silence: "A-SU" means that only the
    // music has stopped.
    auto playing = [&] {
        return std::string(m->IsPlayingAmbient() ? "A" : "-") + (m->IsPlayingMusic() ? "M" : "-") +
               (m->IsPlayingSFX() ? "S" : "-") + (m->IsPlayingUI() ? "U" : "-");
    };
    struct ByType {
        int type;
        const char* left;
    };
    // 0 to 3 are the four channels in order. Types outside that range, 7 and -1, act as the
    // interface channel, without a log line.
    for (const ByType c : {ByType{0, "-MSU"}, ByType{1, "A-SU"}, ByType{2, "AM-U"}, ByType{3, "AMS-"}, ByType{7, "AMS-"},
                           ByType{-1, "AMS-"}}) {
        playAll();
        m->StopLoopShoot(static_cast<SoundType>(c.type));
        EXPECT_EQ(playing(), c.left) << "type " << c.type;
        // Silences all four channels, so the letters of the next pass can only come from its own
        // playAll.
        for (int t = 0; t < 4; ++t) m->StopLoopShoot(static_cast<SoundType>(t));
    }
    struct ByValue {
        SoundEnum value;
        const char* left;
    };
    // Any value of a kind's range stops that channel, one-shots included.
    for (const ByValue c : {ByValue{SoundEnum::Road, "-MSU"}, ByValue{SoundEnum::Man_Down, "A-SU"},
                            ByValue{SoundEnum::TonoMarimba6, "AM-U"}, ByValue{SoundEnum::plop_4, "AMS-"}}) {
        playAll();
        m->StopLoopShoot(c.value);
        EXPECT_EQ(playing(), c.left) << "value " << static_cast<int>(c.value);
        for (int t = 0; t < 4; ++t) m->StopLoopShoot(static_cast<SoundType>(t));
    }
    EXPECT_TRUE(SoundLog().empty());
}

// A flat value is brought down by the length of each list it passes. Here 2 passes one ambient and
// one music clip and becomes 0 in the effects, so it plays Splash whatever the enum calls it.
TEST_F(SoundTest, TheFlatMappingFollowsTheListLengths) {
    SoundManager* m = MakeManager();
    // One clip of each kind: the flat values 0 to 3 name them, 4 on lies beyond the interface list.
    m->ambient = {Clip("Road")};
    m->music = {Clip("Man_Down")};
    m->sFX = {Clip("Splash")};
    m->uI = {Clip("Up")};
    for (int v = 0; v < 4; ++v) m->OnPlayOneShoot(static_cast<SoundEnum>(v));
    EXPECT_EQ(Sounds(), "ambient Road, music Man_Down, sfx Splash, ui Up");
    EXPECT_TRUE(SoundLog().empty());
}

TEST_F(SoundTest, ValuesBeyondAListPlayNothingAndSayWhich) {
    SoundManager* m = MakeManager();
    m->ambient = {Clip("Road")};
    m->music = {Clip("Man_Down")};
    // The second place exists but is empty, which has to be told apart from a place past the end:
    // the two have different log lines.
    m->sFX = {Clip("Splash"), nullptr};
    m->uI = {Clip("Up")};
    // A known clip on the channel, to show at the end that no refused call has changed it.
    m->ambientSource->clip = Clip("Road");
    // The call is a plain function pointer, so the lambdas can capture nothing and get the manager
    // as an argument. The logged text need only be part of the line, so some rows leave out the
    // length of the list.
    struct Case {
        const char* name;
        void (*call)(SoundManager&);
        const char* logged;
    };
    // The flat rows log the place after subtraction. Up is 40, less 1 ambient, 1 music and 2
    // effects gives 36. Man_Down is 3, less 1 and 1 gives 1, the unset effect. A value below 0
    // passes no list, so it is refused as ambient with its own number, and has no name to print.
    const std::vector<Case> cases = {
        {"ambient", [](SoundManager& s) { s.OnPlayOneShootAmbient(SoundEnumAmbient::Road); }, "SoundEnumAmbient.Road plays nothing: no ambient clip at 2 (the list holds 1)"},
        {"ambient set clip", [](SoundManager& s) { s.OnPlayAmbient(SoundEnumAmbient::Forest2); }, "SoundEnumAmbient.Forest2 plays nothing: no ambient clip at 1"},
        {"music", [](SoundManager& s) { s.OnPlayOneShootMusic(SoundEnumMusic::Rich_music); }, "SoundEnumMusic.Rich_music plays nothing: no music clip at 3"},
        {"effects", [](SoundManager& s) { s.OnPlayOneShootSFX(SoundEnumSFX::TonoMarimba6); }, "SoundEnumSFX.TonoMarimba6 plays nothing: no sFX clip at 19 (the list holds 2)"},
        {"an unset effect", [](SoundManager& s) { s.OnPlayOneShootSFX(SoundEnumSFX::evilLaugh); }, "SoundEnumSFX.evilLaugh plays nothing: the sFX clip at 1 is not set"},
        {"interface", [](SoundManager& s) { s.OnPlayOneShootUI(SoundEnumUI::Up); }, "SoundEnumUI.Up plays nothing: no uI clip at 13"},
        {"flat beyond all lists", [](SoundManager& s) { s.OnPlayOneShoot(SoundEnum::Up); }, "SoundEnum.Up plays nothing: no uI clip at 36"},
        {"flat loop beyond all lists", [](SoundManager& s) { s.OnPlayLoopShoot(SoundEnum::fd1); }, "SoundEnum.fd1 plays nothing: no uI clip at 26"},
        {"flat on an unset effect", [](SoundManager& s) { s.OnPlayOneShoot(SoundEnum::Man_Down); },
         "SoundEnum.Man_Down plays nothing: the sFX clip at 1 is not set"},
        {"flat below 0", [](SoundManager& s) { s.OnPlayOneShoot(static_cast<SoundEnum>(-1)); }, "SoundEnum -1 plays nothing: no ambient clip at -1"},
        {"flat loop below 0", [](SoundManager& s) { s.OnPlayLoopShoot(static_cast<SoundEnum>(-3)); }, "SoundEnum -3 plays nothing: no ambient clip at -3"},
    };
    for (const Case& c : cases) {
        c.call(*m);
        EXPECT_EQ(Sounds(), "") << c.name;
        // Reading the log empties it too, so exactly one line is expected in each pass. The ASSERT
        // after it guards the access to log[0].
        const auto log = SoundLog();
        ASSERT_EQ(log.size(), 1u) << c.name;
        EXPECT_NE(log[0].find(c.logged), std::string::npos) << c.name << ": " << log[0];
    }
    // A refused loop leaves the channel as it was.
    EXPECT_EQ(m->ambientSource->clip, Clip("Road"));
}

TEST_F(SoundTest, UnsetChannelsAreReportedNotUsed) {
    SoundManager* m = MakeManager();
    // The source's object is destroyed while the manager lives on, so the manager must notice that
    // its channel has gone and not use the old one.
    World().Destroy(&m->sFXSource->GetObject());
    Frames(1);
    m->OnPlayOneShootSFX(SoundEnumSFX::Splash);
    m->OnPlayOneShoot(SoundEnum::Splash);
    m->StopLoopShoot(SoundType::SFX);
    EXPECT_FALSE(m->IsPlayingSFX());
    EXPECT_EQ(Sounds(), "");
    // One line each for the two plays and the stop. IsPlayingSFX was asked before the count, so it
    // answers false without logging.
    EXPECT_EQ(SoundLog().size(), 3u);
}

}  // namespace
}  // namespace sound_tests
