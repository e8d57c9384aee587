// One sound manager for the whole run: it survives scene loads, a later one removes itself, and
// SelectSound reaches whichever is enabled.
#include <filesystem>
#include <fstream>

#include "engine/scene/SceneLoader.h"
#include "framework/sound/SelectSound.h"
#include "tests/framework/sound/SoundTestSupport.h"

namespace sound_tests {
namespace {

using Kestro::Sound::SelectSound;
using Kestro::Sound::SoundManager;

/// A scene holding a sound manager (its channels as children) and a SelectSound button object.
std::string ManagerScene(const std::string& managerName) {
    // The name is pasted in raw, as the object's name and as the first part of each source path,
    // so it must need no JSON escaping. The lists are kept short but in the order of the enums:
    // evilLaugh has value 1 and stands second. Music holds one clip, which leaves its later values
    // without one.
    return R"({"objects": [
      {"name": ")" + managerName + R"(", "components": [{"type": "Kestro.Sound.SoundManager",
         "ambient": ["BubblesInCaveModify", "Forest2", "Road"], "music": ["Man_Down"], "sFX": ["bubblingModify", "evilLaugh"],
         "uI": ["plop_4"], "ambientSource": ")" + managerName + R"(/Ambient", "musicSource": ")" + managerName + R"(/Music",
         "sFXSource": ")" + managerName + R"(/SFX", "uISource": ")" + managerName + R"(/UI"}],
       "children": [
         {"name": "Ambient", "components": [{"type": "AudioSource", "channel": "ambient", "loop": true}]},
         {"name": "Music", "components": [{"type": "AudioSource", "channel": "music", "loop": true}]},
         {"name": "SFX", "components": [{"type": "AudioSource", "channel": "sfx"}]},
         {"name": "UI", "components": [{"type": "AudioSource", "channel": "ui"}]} ]},
      {"name": "Button", "components": [{"type": "Kestro.Sound.SelectSound", "soundEnumSFX": "evilLaugh"}]} ]})";
}

// Writes its scenes to a directory of its own and points the scene loader there, so scene loads
// run from real files.
class SoundManagerLifeTest : public SoundTest {
protected:
    void SetUp() override {
        SoundTest::SetUp();
        dir_ = testing_support::TempDir("soundlife");
        std::filesystem::create_directories(dir_ + "/scenes");
        // The asset directory is shared by the whole program, so the old value is kept for
        // TearDown to put back.
        previous_ = engine::SceneLoader::AssetDir();
        engine::SceneLoader::SetAssetDir(dir_);
        Write("first", ManagerScene("SoundManager"));
        Write("second", ManagerScene("SoundManager (late)"));
        Write("empty", R"({"objects": [{"name": "Nothing"}]})");
        // A manager with none of its four sources named, for the test of a refused scene.
        Write("nochannel", R"({"objects": [{"name": "M", "components": [{"type": "Kestro.Sound.SoundManager"}]}]})");
    }
    // The files go last, after the engine has been shut down by the base class, so nothing still
    // running loses its scenes.
    void TearDown() override {
        engine::SceneLoader::SetAssetDir(previous_);
        SoundTest::TearDown();
        std::filesystem::remove_all(dir_);
    }
    // The stream is a temporary and closes at the end of the statement, so the file is complete
    // when the call returns.
    void Write(const std::string& name, const std::string& text) { std::ofstream(dir_ + "/scenes/" + name + ".json") << text; }
    // Looked up again on each call, as every scene brings its own button and an older pointer
    // would not outlive the load. The active scene must have a Button; "empty" has none.
    SelectSound* Button() { return World().FindObject("Button")->FindComponent<SelectSound>(); }
    std::string dir_, previous_;
};

TEST_F(SoundManagerLifeTest, TheFirstManagerLivesThroughSceneLoads) {
    // Holds only if no earlier test has left a manager behind.
    EXPECT_EQ(SoundManager::Instance, nullptr);
    ASSERT_TRUE(World().ActivateSceneNow("first"));
    // Kept to compare by address later: the same name would not prove that it is the same manager.
    SoundManager* first = SoundManager::Instance;
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetObject().Name(), "SoundManager");
    // The ambient source in the scene loops, so if it is silent later the load has cut it off, and
    // the clip has not simply run out.
    first->OnPlayAmbient(SoundEnumAmbient::Forest2);

    ASSERT_TRUE(World().LoadScene("empty"));
    // LoadScene takes effect over the next frames, while ActivateSceneNow is done when it returns.
    Frames(2);
    EXPECT_EQ(World().ActiveSceneName(), "empty");
    EXPECT_EQ(SoundManager::Instance, first);
    EXPECT_TRUE(first->IsPlayingAmbient()) << "the ambience plays on through the load";

    // The next scene brings its own manager and button: the manager removes itself at once.
    ASSERT_TRUE(World().LoadScene("second"));
    Frames(2);
    EXPECT_EQ(SoundManager::Instance, first);
    EXPECT_EQ(World().FindObject("SoundManager (late)"), nullptr);
    // Reading the record empties it. The ambience started above is dropped here, so the comparison
    // below sees the button's sounds alone.
    Sounds();
    // Plays the effect set in the button's scene data, evilLaugh, while ShootAudioUI takes its
    // value from the caller.
    Button()->ShootAudioButtonSFX();
    Button()->ShootAudioUI(SoundEnumUI::plop_4);
    EXPECT_EQ(Sounds(), "sfx evilLaugh, ui plop_4") << "played once, by the first manager";
}

TEST_F(SoundManagerLifeTest, SelectSoundPlaysThroughTheEnabledManagerOnly) {
    ASSERT_TRUE(World().ActivateSceneNow("first"));
    SoundManager* m = SoundManager::Instance;
    ASSERT_NE(m, nullptr);
    Sounds();
    SelectSound* button = Button();
    // The scene data gives no ambient value, so the field's default is played,
    // BubblesInCaveModify.
    button->ShootAudioButtonAmbient();
    button->ShootAudioMusic(SoundEnumMusic::Man_Down);
    button->ShootAudioButtonSFX();
    EXPECT_EQ(Sounds(), "ambient BubblesInCaveModify, music Man_Down, sfx evilLaugh");
    // By name, as a button's scene data calls it.
    EXPECT_TRUE(button->CallOperation("ShootAudioSFX", engine::Arg{std::string("bubblingModify")}));
    EXPECT_EQ(Sounds(), "sfx bubblingModify");
    // A value beyond the configured list: nothing, and one line that says so.
    button->ShootAudioMusic(SoundEnumMusic::Rich_music);
    // Rich_music has the value 3 and the scene's music list holds a single clip.
    EXPECT_EQ(Sounds(), "");
    EXPECT_EQ(SoundLog().size(), 1u);

    // A disabled manager still exists, but SelectSound must treat it as silent. Enabling it again
    // is enough to bring the sound back, without a scene load.
    m->SetEnabled(false);
    button->ShootAudioButtonSFX();
    EXPECT_EQ(Sounds(), "");
    m->SetEnabled(true);
    button->ShootAudioButtonSFX();
    EXPECT_EQ(Sounds(), "sfx evilLaugh");
}

// The activation itself fails, the log names the missing source, and Instance stays empty, so a
// refused manager does not take the place of the single one.
TEST_F(SoundManagerLifeTest, AManagerWithoutItsChannelsIsRefused) {
    EXPECT_FALSE(World().ActivateSceneNow("nochannel"));
    EXPECT_TRUE(Logged("ambientSource"));
    EXPECT_EQ(SoundManager::Instance, nullptr);
}

TEST_F(SoundTest, EveryNamedSoundIsASynthesizedClip) {
    // The per-kind names, in order, are the flat list; each has a clip of its own that lasts.
    std::vector<std::string_view> perKind;
    // The order of the four kinds is part of the check: the flat list runs through ambient, music,
    // effects and interface.
    for (auto names : {engine::EnumNames<SoundEnumAmbient>::Names(), engine::EnumNames<SoundEnumMusic>::Names(),
                       engine::EnumNames<SoundEnumSFX>::Names(), engine::EnumNames<SoundEnumUI>::Names()}) {
        perKind.insert(perKind.end(), names.begin(), names.end());
    }
    const auto flat = engine::EnumNames<SoundEnum>::Names();
    // Compares spelling, order and count in one go. The loop below relies on it, as it tells the
    // kinds apart by position alone.
    ASSERT_EQ(perKind, flat);
    for (size_t i = 0; i < flat.size(); ++i) {
        const engine::AudioClip* clip = Clip(flat[i]);
        ASSERT_NE(clip, nullptr) << flat[i];
        // The first 7 flat values are 3 ambient and 4 music names; all after them are short
        // sounds.
        const double least = i < 7 ? 4.0 : 0.05;  // ambience and music are loops of seconds
        EXPECT_GE(clip->Length(), least) << flat[i];
    }
}

}  // namespace
}  // namespace sound_tests
