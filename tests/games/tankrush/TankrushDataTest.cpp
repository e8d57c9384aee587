// The scene "Tankrush" as data: accepted as it stands, and refused, naming the file, the object and
// the field, where a change would break the game.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/scene/ObjectData.h"
#include "engine/scene/SceneLoader.h"
#include "tests/games/tankrush/TankrushFixture.h"

namespace tankrush_test {
namespace {

using testing_support::Replaced;

// These tests never call LoadScene, so `manager` stays null; they hand scene text and single
// assets to the world themselves.
class TankrushDataTest : public TankrushTest {
protected:
    /// Loads a scene text; "" when it is accepted, else the refusal.
    std::string Refusal(const std::string& text) { return testing_support::SceneRefusal(World(), text); }
};

// Each row makes one text edit to the shipped scene. The `from` strings include line breaks and
// indentation, so reformatting the JSON or changing one of these values means updating the rows
// too.
TEST_F(TankrushDataTest, TheSceneIsAcceptedAndBreakingChangesAreRefusedByFileObjectAndField) {
    const std::string scene = testing_support::ReadText(std::string(TARVELO_ASSET_DIR) + "/scenes/Tankrush.json");
    ASSERT_FALSE(scene.empty());
    // The unedited scene has to pass first, otherwise a row's refusal could come from something
    // other than its edit.
    EXPECT_EQ(Refusal(scene), "");
    const struct {
        const char* from;
        // Empty deletes the match; the neighbouring comma goes with it, so no stray one is left in
        // the JSON.
        const char* to;
        // The object whose field is refused, which need not be the one edited: moving LeftLane
        // from x -1.72 to 0.5 is reported on Tankrush's leftLane.
        const char* object;
        const char* field;
    } rows[] = {
        {"\"deltaposition\": 0.1,", "\"deltaposition\": 0.06,", "Trasvesti", "deltaposition"},
        {"\"Trasvesti/Spare\",", "", "Trasvesti", "mySprites"},
        {"\"finalPosition\": [\n            \"TrasvestiPoints/Impact\",", "\"finalPosition\": [", "Trasvesti", "finalPosition"},
        {"\"Car\",\n            \"Pickup\"\n          ],", "\"Car\"\n          ],", "Tankrush", "enemyTypes"},
        {",\n            \"GameUI/Counters/Pickup/Count\"", "", "Tankrush", "enemyCountText"},
        {"\"name\": \"LeftLane\",\n      \"position\": [\n        -1.72,", "\"name\": \"LeftLane\",\n      \"position\": [\n        0.5,",
         "Tankrush", "leftLane"},
        {"\"name\": \"RightLane\",\n      \"position\": [\n        1.72,", "\"name\": \"RightLane\",\n      \"position\": [\n        -0.5,",
         "Tankrush", "rightLane"},
        {"\"truck\": \"Truck/Inlet\",", "", "Tankrush", "truck"},
        {"\"bar\": \"GameUI/FuelBar\",", "", "Tankrush", "bar"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.field);
        const std::string refusal = Refusal(Replaced(scene, row.from, row.to));
        // An accepted edit gives "", in which find returns npos, so all three checks fail.
        EXPECT_NE(refusal.find("case.json"), std::string::npos) << refusal;
        EXPECT_NE(refusal.find(row.object), std::string::npos) << refusal;
        EXPECT_NE(refusal.find(row.field), std::string::npos) << refusal;
    }
}

TEST_F(TankrushDataTest, TheEnemyTemplateAndTheLooksHoldWhatTheGameNeeds) {
    std::string error;
    const engine::ObjectTemplate* t = engine::SceneLoader::Template("TankrushEnemy", error);
    ASSERT_NE(t, nullptr) << error;
    EXPECT_EQ(t->root.tag, "Enemy");
    for (const char* type : {"Motorcycle", "Car", "Pickup"}) {
        SCOPED_TRACE(type);
        ::EnemyType* e = Type(type);
        ASSERT_NE(e, nullptr);
        ASSERT_NE(e->enemyTypeRenderer, nullptr);
        EXPECT_EQ(e->AssetName(), type);
        // The renderer is looked up as a component on an instantiated copy; the copies stay until
        // TearDown clears the world.
        engine::Object* look = World().Instantiate(*e->enemyTypeRenderer);
        auto* r = look->FindComponent<Tarvelo::Tankrush::EnemyRenderer>();
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->DamageLayers().size(), 3u);
    }
    // Easiest first: the health grows with the type.
    EXPECT_LT(Type("Motorcycle")->health, Type("Car")->health);
    // Both comparisons are strict, so equal health fails too.
    EXPECT_LT(Type("Car")->health, Type("Pickup")->health);
}

}  // namespace
}  // namespace tankrush_test
