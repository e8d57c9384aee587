// The shared float asset: one instance per name for every user, refused when malformed.
#include <filesystem>
#include <fstream>
#include <string>
#include <typeindex>

#include "engine/scene/SceneLoader.h"
#include "framework/tools/FloatValue.h"
#include "tests/support/EngineFixture.h"

namespace {

using Kestro::Common::FloatValue;

// Each test writes its own assets under a temporary data directory and loads them by name through
// the scene loader.
class FloatValueTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        dir_ = testing_support::TempDir("floatvalue");
        std::filesystem::create_directories(dir_ + "/data");
        previous_ = engine::SceneLoader::AssetDir();
        engine::SceneLoader::SetAssetDir(dir_);
    }
    void TearDown() override {
        engine::SceneLoader::SetAssetDir(previous_);
        EngineTest::TearDown();
        std::filesystem::remove_all(dir_);
    }
    void Write(const std::string& name, const std::string& text) { std::ofstream(dir_ + "/data/" + name + ".json") << text; }
    // The loader is asked for exactly this type, which is what the downcast rests on. On failure
    // the result is null and error says why.
    FloatValue* Load(const std::string& name, std::string& error) {
        return static_cast<FloatValue*>(engine::SceneLoader::AssetByName(name, std::type_index(typeid(FloatValue)), error));
    }
    std::string dir_, previous_;
};

TEST_F(FloatValueTest, OneSharedValuePerAsset) {
    Write("Fuel", R"({"type": "Kestro.Common.FloatValue", "Description": "truck fuel, percent", "Value": 80})");
    // The short type name and a lower-case "value" key are accepted as well as the full forms.
    Write("Short", R"({"type": "FloatValue", "value": 3})");
    std::string error;
    FloatValue* a = Load("Fuel", error);
    ASSERT_NE(a, nullptr) << error;
    EXPECT_EQ(a->Value, 80.0f);
    EXPECT_EQ(a->Description, "truck fuel, percent");
    // The change is made in memory only and the file still says 80, so reading 12.5 back shows
    // that a second load returns the same instance and does not parse the file again.
    a->Value = 12.5f;
    EXPECT_EQ(Load("Fuel", error), a);
    EXPECT_EQ(Load("Fuel", error)->Value, 12.5f);
    FloatValue* b = Load("Short", error);
    ASSERT_NE(b, nullptr) << error;
    EXPECT_EQ(b->Value, 3.0f);
}

TEST_F(FloatValueTest, MalformedAssetsAreRefusedByName) {
    Write("Text", R"({"type": "FloatValue", "Value": "full"})");
    // The misspelt key is deliberate: an unknown field has to be refused and named, not skipped.
    Write("Unknown", R"({"type": "FloatValue", "Valeu": 1})");
    std::string error;
    EXPECT_EQ(Load("Text", error), nullptr);
    EXPECT_NE(error.find("data/Text.json"), std::string::npos) << error;
    EXPECT_NE(error.find("Value"), std::string::npos) << error;
    // Cleared between loads so that each search looks at the message of its own load only.
    error.clear();
    EXPECT_EQ(Load("Unknown", error), nullptr);
    EXPECT_NE(error.find("Valeu"), std::string::npos) << error;
    error.clear();
    EXPECT_EQ(Load("Missing", error), nullptr);
    EXPECT_NE(error.find("Missing"), std::string::npos) << error;
}

}  // namespace
