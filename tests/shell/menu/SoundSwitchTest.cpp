// The wheel's sound button: it mutes and unmutes, shows the state whoever changed it (the M key
// too), keeps the choice in the settings, and the next run of the game starts with it.
#include <fstream>
#include <string>

#include "engine/audio/AudioSystem.h"
#include "engine/data/Settings.h"
#include "engine/platform/AudioHook.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "shell/SoundSwitch.h"
#include "tests/shell/menu/MenuFixture.h"

namespace menu_test {
namespace {

using testing_support::ReadText;
using testing_support::RunGame;
using testing_support::TempDir;

constexpr const char* kButton = "Menu/SoundButton";

class SoundSwitchTest : public MenuTest {
protected:
    void TearDown() override {
        engine::AudioSystem::SetMuted(false);
        MenuTest::TearDown();
    }
    bool Press() { return Find(kButton)->FindComponent<engine::Button>()->Click(); }
    const std::string& Picture() { return Find(kButton)->FindComponent<engine::Image>()->sprite; }
    static std::string Stored() { return ReadText(engine::Settings::FilePath()); }
};

TEST_F(SoundSwitchTest, ThePressMutesShowsItAndIsSavedAndTheMKeyAgrees) {
    BootWheel();
    ASSERT_FALSE(engine::AudioSystem::Muted());
    EXPECT_EQ(Picture(), "UI/HUD/soundOnButton");

    ASSERT_TRUE(Press());
    EXPECT_TRUE(engine::AudioSystem::Muted());
    EXPECT_EQ(Picture(), "UI/HUD/soundOffButton");
    EXPECT_EQ(Stored(), "SoundOn 0\n");
    EXPECT_TRUE(Logged("SoundSwitch: sound off"));

    // M brings the sound back from the state the button set, and the button follows.
    engine::AudioHook::ToggleMute();
    EXPECT_FALSE(engine::AudioSystem::Muted());
    EXPECT_EQ(Picture(), "UI/HUD/soundOnButton");
    EXPECT_EQ(Stored(), "SoundOn 1\n") << "the start-up scene saves the M key's changes too";
    ASSERT_TRUE(Press());
    EXPECT_TRUE(engine::AudioSystem::Muted());
    engine::AudioHook::ToggleMute();
    EXPECT_FALSE(engine::AudioSystem::Muted()) << "one press of M after the button, not two";

    // A switch without a picture is refused with its scene.
    Write("bare", R"({"name": "Sound", "components": [
        {"type": "Tarvelo.Common.SoundSwitch", "onSprite": "UI/HUD/soundOnButton", "offSprite": "UI/HUD/soundOffButton"}]})");
    engine::Log::ClearCaptured();
    EXPECT_FALSE(World().ActivateSceneNow("bare"));
    EXPECT_TRUE(Logged("scenes/bare.json: Sound: Tarvelo.Common.SoundSwitch.image: unset, and no Image"));
}

// Two runs of the game on one data folder: the first turns the sound off, the second starts muted,
// so the same press turns it back on.
TEST(SoundSwitchRuns, TheChoiceIsRememberedAcrossRuns) {
    const std::string dir = TempDir("sound-switch");
    std::ofstream(dir + "/script.json") << R"([{"frame": 30, "click": "Menu/SoundButton"}])";
    const std::string run = "--headless --scene 0_main_scene --frames 40 --data-dir " + dir + "/data --script " + dir +
                            "/script.json --log " + dir + "/log.txt";
    std::string out;
    ASSERT_EQ(RunGame(run, out), 0) << out;
    EXPECT_NE(ReadText(dir + "/log.txt").find("30 SoundSwitch: sound off"), std::string::npos) << ReadText(dir + "/log.txt");
    EXPECT_EQ(ReadText(dir + "/data/settings.txt"), "SoundOn 0\n");
    ASSERT_EQ(RunGame(run, out), 0) << out;
    EXPECT_NE(ReadText(dir + "/log.txt").find("30 SoundSwitch: sound on"), std::string::npos) << ReadText(dir + "/log.txt");
    EXPECT_EQ(ReadText(dir + "/data/settings.txt"), "SoundOn 1\n");
}

}  // namespace
}  // namespace menu_test
