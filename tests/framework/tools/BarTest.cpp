// The two fill bars: set up from scene data, the code-driven fill clamped, the shared value shown
// as a percentage.
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/World.h"
#include "engine/scene/SceneLoader.h"
#include "engine/ui/Image.h"
#include "framework/tools/Bar.h"
#include "framework/tools/FloatValue.h"
#include "framework/tools/ui/Bar.h"
#include "tests/support/EngineFixture.h"

namespace {

// Each test loads a scene written on the spot, with the bar as parent of its two images, and then
// reads the fill image to see what the bar did to it.
class BarTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        dir_ = testing_support::TempDir("bars");
        std::filesystem::create_directories(dir_ + "/scenes");
        std::filesystem::create_directories(dir_ + "/data");
        // The asset directory is global to the loader, so the old one is kept for TearDown to put
        // back.
        previous_ = engine::SceneLoader::AssetDir();
        engine::SceneLoader::SetAssetDir(dir_);
        // The file name is the asset name: the UI bar's scene data refers to this value as
        // "BarFuel".
        std::ofstream(dir_ + "/data/BarFuel.json") << R"({"type": "FloatValue", "Value": 50})";
    }
    void TearDown() override {
        engine::SceneLoader::SetAssetDir(previous_);
        EngineTest::TearDown();
        std::filesystem::remove_all(dir_);
    }
    /// A scene with one bar of the given type and fields, over a background and a fill image.
    bool Load(const std::string& barComponent) {
        // The fill image is written without a sprite, so a sprite found on it later was put there
        // by the bar. The background has one of its own, which the bar must keep when its field is
        // absent.
        std::ofstream(dir_ + "/scenes/bar.json") << R"({"objects": [ {"name": "Bar", "components": [)" + barComponent +
                                                         R"(], "children": [
            {"name": "Back", "components": [{"type": "Image", "sprite": "UI/HUD/fuelBarFrame"}]},
            {"name": "Fill", "components": [{"type": "Image"}]} ]} ]})";
        // The result is false when a component refuses its scene data, which the refusal test
        // relies on.
        return World().ActivateSceneNow("bar");
    }
    engine::Image* Image(const char* path) { return World().FindPath(path)->FindComponent<engine::Image>(); }
    std::string dir_, previous_;
};

TEST_F(BarTest, ToolsBarFillsVerticallyAndClamps) {
    ASSERT_TRUE(Load(R"({"type": "Kestro.Tools.Bar", "baseBarImage": "Bar/Back", "fullBarImage": "Bar/Fill",
        "fullBarSprite": "UI/HUD/fuelBarFill", "origin": 1, "preserveAspect": true})"));
    auto* bar = World().FindPath("Bar")->FindComponent<Kestro::Tools::Bar>();
    engine::Image* fill = Image("Bar/Fill");
    EXPECT_EQ(fill->type, engine::ImageType::Filled);
    EXPECT_EQ(fill->fillMethod, engine::FillMethod::Vertical);
    // Origin is a number whose meaning follows the fill direction: 1 is the top for this vertical
    // bar and the right for the horizontal UI bar.
    EXPECT_EQ(fill->fillOrigin, engine::Image::Top);
    EXPECT_TRUE(fill->preserveAspect);
    EXPECT_TRUE(Image("Bar/Back")->preserveAspect);
    // An empty sprite field leaves the image's own sprite.
    EXPECT_EQ(bar->BaseBarSprite(), "UI/HUD/fuelBarFrame");
    EXPECT_EQ(bar->FullBarSprite(), "UI/HUD/fuelBarFill");
    // Amounts outside 0 to 1 are clamped, so 1.7 reads back as 1, and the image gets the clamped
    // amount too. The last pair leaves the bar at 1, which the check after three more frames
    // expects.
    for (const auto& [written, read] : {std::pair{-0.5f, 0.0f}, {1.7f, 1.0f}, {0.25f, 0.25f}, {1.0f, 1.0f}}) {
        bar->SetFillAmount(written);
        EXPECT_EQ(bar->FillAmount(), read) << written;
        EXPECT_EQ(fill->FillAmount(), read) << written;
    }
    Frames(3);
    EXPECT_EQ(bar->FillAmount(), 1.0f);  // only code changes it
}

TEST_F(BarTest, UIBarShowsTheSharedValueAsAPercentage) {
    ASSERT_TRUE(Load(R"({"type": "Kestro.UI.Bar", "fillValue": "BarFuel", "baseBarImage": "Bar/Back",
        "fullBarImage": "Bar/Fill", "origin": 1})"));
    engine::Image* fill = Image("Bar/Fill");
    EXPECT_EQ(fill->fillMethod, engine::FillMethod::Horizontal);
    EXPECT_EQ(fill->fillOrigin, engine::Image::Right);
    // The bar holds a pointer to the shared asset, so the test can change the value without
    // calling the bar.
    auto* value = World().FindPath("Bar")->FindComponent<Kestro::UI::Bar>()->fillValue;
    ASSERT_NE(value, nullptr);
    for (const auto& [percent, shown] : {std::pair{50.0f, 0.5f}, {150.0f, 1.0f}, {-20.0f, 0.0f}, {7.5f, 0.075f}}) {
        value->Value = percent;
        // The bar picks the value up during a frame, so one has to run before the image is read.
        // The percentage is divided by 100 and clamped: 7.5 gives 0.075 and 150 gives 1.
        Frames(1);
        EXPECT_FLOAT_EQ(fill->FillAmount(), shown) << percent;
    }
}

// Each scene breaks one rule and keeps the rest valid, so the logged field name shows which check
// refused it: a missing fill image, an origin of 2, and a missing shared value.
TEST_F(BarTest, BarsWithoutTheirImagesOrWithABadOriginAreRefused) {
    EXPECT_FALSE(Load(R"({"type": "Kestro.Tools.Bar", "baseBarImage": "Bar/Back"})"));
    EXPECT_TRUE(Logged("fullBarImage")) << "the refusal names the field";
    EXPECT_FALSE(Load(R"({"type": "Kestro.Tools.Bar", "baseBarImage": "Bar/Back", "fullBarImage": "Bar/Fill", "origin": 2})"));
    EXPECT_TRUE(Logged("origin"));
    EXPECT_FALSE(Load(R"({"type": "Kestro.UI.Bar", "baseBarImage": "Bar/Back", "fullBarImage": "Bar/Fill"})"));
    EXPECT_TRUE(Logged("fillValue"));
}

}  // namespace
