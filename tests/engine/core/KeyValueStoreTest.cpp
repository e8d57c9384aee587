// The saved integers: defaults, a round trip through the file, an unreadable file.
#include <fstream>

#include "engine/data/KeyValueStore.h"
#include "tests/support/EngineFixture.h"

namespace {

class KeyValueStoreTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        dir_ = testing_support::TempDir("store");
        engine::KeyValueStore::SetDirectory(dir_);
    }
    void TearDown() override {
        engine::KeyValueStore::SetDirectory("");
        EngineTest::TearDown();
    }
    std::string dir_;
};

TEST_F(KeyValueStoreTest, AbsentKeysReadTheDefaultAndWrittenKeysSurviveAReload) {
    EXPECT_EQ(engine::KeyValueStore::GetInt("Valvebash", 0), 0);
    engine::KeyValueStore::SetInt("Valvebash", 42);
    ASSERT_TRUE(engine::KeyValueStore::Save());
    // Drops the values held in memory, so the 42 read next has to come from the saved file.
    engine::KeyValueStore::Reset();
    EXPECT_EQ(engine::KeyValueStore::GetInt("Valvebash", 0), 42);
    EXPECT_EQ(testing_support::ReadText(dir_ + "/store.txt"), "Valvebash 42\n");
}

TEST_F(KeyValueStoreTest, AnUnreadableLineGivesTheDefaultAndALogLine) {
    // The temporary stream closes at the end of this statement, so the text is on disk before
    // GetInt reads it.
    std::ofstream(dir_ + "/store.txt") << "Valvebash forty-two\n";
    EXPECT_EQ(engine::KeyValueStore::GetInt("Valvebash", 0), 0);
    EXPECT_TRUE(Logged("store.txt:1 is unreadable; skipped"));
}

}  // namespace
