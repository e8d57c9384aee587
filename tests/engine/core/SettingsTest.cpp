// The settings: their own file under the config folder, apart from the records; a setting the
// records' store held before is read from there once, said, and kept in the settings from then on.
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/data/KeyValueStore.h"
#include "engine/data/Settings.h"
#include "tests/support/EngineFixture.h"

namespace {

using testing_support::ReadText;

class SettingsTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        dir_ = testing_support::TempDir("settings");
        engine::KeyValueStore::SetDirectory(dir_ + "/data");
        engine::Settings::SetDirectory(dir_ + "/config");
    }
    void TearDown() override {
        engine::Settings::SetDirectory("");
        engine::KeyValueStore::SetDirectory("");
        EngineTest::TearDown();
    }
    std::string dir_;
};

TEST_F(SettingsTest, SettingsAndRecordsKeepToTheirOwnFiles) {
    engine::Settings::SetInt("SoundOn", 0);
    ASSERT_TRUE(engine::Settings::Save());
    engine::KeyValueStore::SetInt("Valvebash", 12);
    ASSERT_TRUE(engine::KeyValueStore::Save());
    EXPECT_EQ(ReadText(dir_ + "/config/settings.txt"), "SoundOn 0\n");
    EXPECT_EQ(ReadText(dir_ + "/data/store.txt"), "Valvebash 12\n");
    engine::Settings::Reset();
    EXPECT_EQ(engine::Settings::GetInt("SoundOn", 1), 0);
    EXPECT_FALSE(engine::Settings::HasKey("Valvebash"));

    // Without folders set: the XDG folders, the settings under the config one.
    engine::Settings::SetDirectory("");
    engine::KeyValueStore::SetDirectory("");
    setenv("XDG_CONFIG_HOME", "/xdg/config", 1);
    setenv("XDG_DATA_HOME", "/xdg/data", 1);
    EXPECT_EQ(engine::Settings::FilePath(), "/xdg/config/tarvelo/settings.txt");
    EXPECT_EQ(engine::KeyValueStore::FilePath(), "/xdg/data/tarvelo/store.txt");
    // A folder given to the saved data (--data-dir) holds the settings as well.
    engine::KeyValueStore::SetDirectory("/given");
    EXPECT_EQ(engine::Settings::FilePath(), "/given/settings.txt");
    unsetenv("XDG_CONFIG_HOME");
    unsetenv("XDG_DATA_HOME");
}

TEST_F(SettingsTest, ASettingKeptInTheOldPlaceIsReadFromThereOnceAndSaid) {
    std::filesystem::create_directories(dir_ + "/data");
    std::ofstream(dir_ + "/data/store.txt") << "SoundOn 0\nValvebash 12\n";
    EXPECT_EQ(engine::Settings::GetInt("SoundOn", 1), 0);
    EXPECT_TRUE(Logged("settings: SoundOn 0 read from " + dir_ + "/data/store.txt"));
    EXPECT_EQ(ReadText(dir_ + "/config/settings.txt"), "SoundOn 0\n") << "kept in the new place at once";
    EXPECT_EQ(ReadText(dir_ + "/data/store.txt"), "SoundOn 0\nValvebash 12\n") << "the old file is left as it was";

    // Once the settings file exists, the old place is not read again.
    engine::Settings::SetInt("SoundOn", 1);
    ASSERT_TRUE(engine::Settings::Save());
    engine::Settings::Reset();
    engine::KeyValueStore::Reset();
    EXPECT_EQ(engine::Settings::GetInt("SoundOn", -1), 1);
    std::ofstream(dir_ + "/data/store.txt") << "SoundOn 0\nMusicOn 0\n";
    engine::KeyValueStore::Reset();
    EXPECT_FALSE(engine::Settings::HasKey("MusicOn"));
}

}  // namespace
