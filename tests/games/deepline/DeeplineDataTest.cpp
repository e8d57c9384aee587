// The scene "Deepline" checked when it loads: the real scene is accepted, and each thing the dive relies on
// is refused, with the file, the object and the field, when it is missing or wrong.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/scene/ObjectData.h"
#include "engine/scene/SceneLoader.h"
#include "tests/support/EngineFixture.h"

namespace deepline_test {
namespace {

using testing_support::Replaced;

// Feeds edited scene texts to the scene loader and searches the refusals that come back. A test
// reads the real scene, swaps one piece of its text through Replaced, and passes the result to
// Refusal, which loads it into the fixture's world and returns the message, "" standing for
// acceptance. One test edits the scene itself; the other writes faulty object templates to a
// temporary folder and points the scene's pools at them. The world is emptied after each table
// case, so that a load starts without the objects of the one before.
class DeeplineDataTest : public testing_support::EngineTest {
protected:
    void TearDown() override {
        World().Clear();
        EngineTest::TearDown();
    }
    /// Loads a scene text; "" when it is accepted, else the refusal.
    std::string Refusal(const std::string& text) { return testing_support::SceneRefusal(World(), text, "Deepline", "scenes/Deepline.json"); }
};

TEST_F(DeeplineDataTest, TheSceneIsAcceptedAndWhatTheDiveNeedsIsRefusedWhenMissing) {
    const std::string scene = testing_support::ReadText(engine::SceneLoader::AssetPath("scenes/Deepline.json"));
    // The cases below are edits of this text, so an unreadable file ends the test here.
    ASSERT_FALSE(scene.empty());
    // The unedited scene has to pass first; otherwise a refusal further down could not be put down
    // to its edit.
    EXPECT_EQ(Refusal(scene), "");
    // Each row replaces `from` by `to` and expects `refusal` somewhere in the message. The zone
    // names show the accepted form, kind word, dash, number: "JellyFish1" has no dash,
    // "JellyFish-1-2" has two, "JellyFishBomb-1" joins two kinds, and 99999999999 is larger than a
    // 32-bit number can hold.
    const struct {
        const char* from;
        const char* to;
        const char* refusal;  // a part of the message
    } cases[] = {
        {"\"timeToTouch\": 0.4", "\"timeToTouch\": 0", "Tarvelo.Deepline.Character.timeToTouch: seconds of the swipe lock must be above 0"},
        {"\"name\": \"JellyFish-1\"", "\"name\": \"JellyFish1\"", "triggersDown: zone \"NewWorld/TriggersDown/JellyFish1\""},
        {"\"name\": \"JellyFish-1\"", "\"name\": \"JellyFish-1-2\"", "one dash and a decimal number"},
        {"\"name\": \"JellyFish-1\"", "\"name\": \"JellyFishBomb-1\"", "one kind word"},
        {"\"name\": \"JellyFish-1\"", "\"name\": \"JellyFish-99999999999\"", "a decimal number"},
        {"\"deltaSpeed\": 0.001", "\"deltaSpeed\": 0", "NewWorld: Tarvelo.Deepline.TranslateSceneObject.deltaSpeed: the speed added per frame must be above 0"},
        {"\"deltaDistance\": 0.04", "\"deltaDistance\": -0.04", "deltaDistance"},
        {"\"valvula\": \"LastWorld/Valvula\",", "", "Tarvelo.Deepline.GameManager.valvula: a required reference is not set"},
    };
    // The spawn points of submarines and fish: at least one.
    {
        // The array is cut from its key up to the first ']' that follows, which works only while
        // no entry contains a ']' of its own.
        const size_t from = scene.find("\"submarineStartposition\": [");
        ASSERT_NE(from, std::string::npos);
        const size_t to = scene.find(']', from);
        std::string empty = scene;
        // The + 1 takes the closing bracket into the cut, since the replacement brings its own.
        empty.replace(from, to + 1 - from, "\"submarineStartposition\": []");
        EXPECT_NE(Refusal(empty).find("Tarvelo.Deepline.GameManager.submarineStartposition: needs at least one spawn point"),
                  std::string::npos)
            << Refusal(empty);
        World().Clear();
    }
    for (const auto& c : cases) {
        const std::string refusal = Refusal(Replaced(scene, c.from, c.to));
        EXPECT_NE(refusal.find(c.refusal), std::string::npos) << c.to << "\n  gave: " << refusal;
        // Whatever the fault, the message must also name the file it was found in.
        EXPECT_NE(refusal.find("Deepline.json"), std::string::npos) << refusal;
        World().Clear();
    }
}

TEST_F(DeeplineDataTest, HazardTemplatesMustMoveTouchAndBeKinematic) {
    // Templates of our own, in an asset folder searched after the game's.
    const std::string dir = testing_support::TempDir("deepline-templates");
    std::filesystem::create_directories(dir + "/templates");
    // Each template has one fault for the pool it is put into. "DeeplineTestStillFish" has a speed
    // of 0.03 but leaves canMove out, so it is the missing canMove that gets it refused;
    // "DeeplineTestWrongHazard" is a moving fish offered to the submarines' pool.
    const struct {
        const char* name;
        const char* pool;
        const char* components;
        const char* refusal;
    } cases[] = {
        {"DeeplineTestNoMover", "\"objectTemplate\": \"DeeplineBomb\"",
         R"({"type": "Body2D", "bodyType": "Kinematic"}, {"type": "BoxShape2D"}, {"type": "Tarvelo.Deepline.Bomb"})",
         "has no Tarvelo.Deepline.TranslateSceneObject"},
        {"DeeplineTestDynamic", "\"objectTemplate\": \"DeeplineBomb\"",
         R"({"type": "Body2D"}, {"type": "BoxShape2D"}, {"type": "Tarvelo.Deepline.Bomb"}, {"type": "Tarvelo.Deepline.TranslateSceneObject", "deltaSpeed": 0.01})",
         "needs a Body2D with bodyType Kinematic"},
        {"DeeplineTestTriggerOnly", "\"objectTemplate\": \"DeeplineJellyfish\"",
         R"({"type": "Body2D", "bodyType": "Kinematic"}, {"type": "BoxShape2D", "isTrigger": true}, {"type": "Tarvelo.Deepline.Jellyfish"}, {"type": "Tarvelo.Deepline.TranslateSceneObject", "deltaSpeed": 0.01})",
         "needs a solid (not trigger) 2D shape"},
        {"DeeplineTestStillFish", "\"objectTemplate\": \"DeeplineFish\"",
         R"({"type": "Body2D", "bodyType": "Kinematic"}, {"type": "BoxShape2D"}, {"type": "Tarvelo.Deepline.Fish"}, {"type": "Tarvelo.Deepline.TranslateSceneObject", "deltaSpeed": 0.01, "speed": 0.03})",
         "the fish's mover needs canMove true and a speed above 0"},
        {"DeeplineTestWrongHazard", "\"objectTemplate\": \"DeeplineSubmarine\"",
         R"({"type": "Body2D", "bodyType": "Kinematic"}, {"type": "BoxShape2D"}, {"type": "Tarvelo.Deepline.Fish"}, {"type": "Tarvelo.Deepline.TranslateSceneObject", "deltaSpeed": 0.01})",
         "has no Tarvelo.Deepline.Submarine"},
    };
    for (const auto& c : cases) {
        // The stream is a temporary: it closes at the end of this statement, so the file is fully
        // written before the loader reads it.
        std::ofstream(dir + "/templates/" + c.name + ".json") << "{\"name\": \"" << c.name << "\", \"components\": [" << c.components << "]}";
    }
    // The game's own folder is searched first, so these templates need names that the game does
    // not use.
    engine::SceneLoader::AddAssetRoot(dir, dir);
    const std::string scene = testing_support::ReadText(engine::SceneLoader::AssetPath("scenes/Deepline.json"));
    for (const auto& c : cases) {
        const std::string refusal = Refusal(Replaced(scene, c.pool, std::string("\"objectTemplate\": \"") + c.name + "\""));
        EXPECT_NE(refusal.find(c.refusal), std::string::npos) << c.name << "\n  gave: " << refusal;
        World().Clear();
    }
    // Here the templates are the game's own again and the fault lies in the pool's setting.
    const std::string growless = Refusal(Replaced(scene, "\"canSpawn\": true", "\"canSpawn\": false"));
    EXPECT_NE(growless.find("jellyfishPool: the pool must be able to grow"), std::string::npos) << growless;
}

}  // namespace
}  // namespace deepline_test
