// Images and labels: fill amounts stay within 0 to 1, a label's revision moves only when what it
// shows changes, and bad values refuse the scene.
#include <cmath>
#include <limits>
#include <string>

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UIFixture.h"

namespace {

using UIGraphicTest = ui_tests::UITest;

TEST_F(UIGraphicTest, FillAmountIsClampedToZeroToOne) {
    engine::Object* o = World().CreateObject("Fill");
    auto* image = o->AttachComponent<engine::Image>();
    // NaN needs its own case because it compares false with any bound, so a clamp made of plain
    // comparisons can let it through; here it must read as 0.
    const struct {
        float written, read;
    } cases[] = {{-0.5f, 0.0f}, {1.7f, 1.0f}, {0.25f, 0.25f}, {0.0f, 0.0f}, {1.0f, 1.0f},
                 {std::numeric_limits<float>::quiet_NaN(), 0.0f}, {std::numeric_limits<float>::infinity(), 1.0f}};
    for (const auto& c : cases) {
        image->SetFillAmount(c.written);
        EXPECT_EQ(image->FillAmount(), c.read) << c.written;
    }
    image->SetAnimatedFill(3.0f);  // animation curves go through the same clamp
    EXPECT_EQ(image->FillAmount(), 1.0f);
}

TEST_F(UIGraphicTest, BadImageAndLabelValuesRefuseTheScene) {
    // Each component has one bad value. Scene data is stricter than code: a fillAmount of 1.5 is
    // refused here, while SetFillAmount(1.7) is clamped to 1. The range of fillOrigin depends on
    // the fill method, so 2 is too high for Horizontal, while Radial90 goes up to 3.
    const struct {
        const char* component;
        const char* message;
    } cases[] = {
        {R"({"type": "Image", "fillAmount": 1.5})", "Image.fillAmount: must be within 0 to 1"},
        {R"({"type": "Image", "fillMethod": "Horizontal", "fillOrigin": 2})", "Image.fillOrigin: must be 0 to 1 for this fill method"},
        {R"({"type": "Image", "fillMethod": "Radial90", "fillOrigin": 4})", "Image.fillOrigin: must be 0 to 3 for this fill method"},
        {R"({"type": "Image", "fillMethod": "Spiral"})", "Image.fillMethod: unknown value \"Spiral\""},
        {R"({"type": "Image", "sprite": "UI/HUD/nothing"})", "Image.sprite: no sprite \"UI/HUD/nothing\""},
        {R"({"type": "Image", "sprite": "../secrets"})", "Image.sprite: \"../secrets\" is not a sprite name"},
        {R"({"type": "Text", "fontSize": 0})", "Text.fontSize: must be above 0"},
        {R"({"type": "Text", "alignment": "Centre"})", "Text.alignment: unknown value \"Centre\""},
    };
    for (const auto& c : cases) {
        // Keeps a message from an earlier case from passing for this one.
        engine::Log::ClearCaptured();
        EXPECT_FALSE(Load(std::string(R"({"name": "UI", "components": [{"type": "Canvas"}], "children": [
            {"name": "G", "components": [)") + c.component + "]}]}"))
            << c.component;
        EXPECT_TRUE(Logged(std::string("scenes/ui.json: UI/G: ") + c.message)) << c.component;
    }
    // The counterpart to the refusals: valid values load and reach the component's fields.
    ASSERT_TRUE(Load(R"({"name": "UI", "components": [{"type": "Canvas"}], "children": [
        {"name": "G", "components": [{"type": "Image", "sprite": "UI/HUD/fuelBarFill", "fillMethod": "Vertical",
          "fillOrigin": 1, "fillAmount": 0.4, "color": [1, 0, 0, 0.5]}]}]})"));
    auto* image = Find("UI/G")->FindComponent<engine::Image>();
    EXPECT_EQ(image->sprite, "UI/HUD/fuelBarFill");
    // The number's meaning comes from the fill method: under Vertical, origin 1 is Top.
    EXPECT_EQ(image->fillOrigin, engine::Image::Top);
    EXPECT_FLOAT_EQ(image->FillAmount(), 0.4f);
    EXPECT_EQ(image->color, (engine::Color{1, 0, 0, 0.5f}));
}

TEST_F(UIGraphicTest, ALabelsRevisionMovesOnlyWhenItsTextChanges) {
    auto* label = World().CreateObject("Score")->AttachComponent<engine::Text>();
    uint64_t seen = label->Revision();
    // Has a side effect: it moves the baseline to the current revision, so each call answers only
    // for what happened since the last one.
    auto changed = [&] {
        const bool moved = label->Revision() != seen;
        seen = label->Revision();
        return moved;
    };
    label->SetText("Score");
    EXPECT_TRUE(changed());
    label->SetText("Score");
    EXPECT_FALSE(changed());
    label->SetInt(120, "Score: ");
    EXPECT_TRUE(changed());
    EXPECT_EQ(label->GetText(), "Score: 120");
    label->SetInt(120, "Score: ");
    EXPECT_FALSE(changed());
    // A separately built string with equal content must count as no change, so it is the text that
    // is compared and not where it came from.
    label->SetText(std::string("Score: ") + "120");
    EXPECT_FALSE(changed());
    // 1.25 is exact in binary, so it is a true tie between 1.2 and 1.3, and the even digit wins.
    label->SetFloat(1.25f, "0.#", "", " m");  // ties to even
    EXPECT_TRUE(changed());
    EXPECT_EQ(label->GetText(), "1.2 m");
    // Replaces the whole text, so the " m" of the previous call is gone.
    label->SetFloat(2.4f, "0");
    EXPECT_EQ(label->GetText(), "2");
    label->SetFloat(3.0e30f, "0.#");  // beyond what the formatter rounds: shown at its limit
    EXPECT_FALSE(label->GetText().empty());
    // The result is dropped on purpose: the call only absorbs the two SetFloat changes, so that
    // the next check covers just the setters below.
    changed();
    // Writing back the current size and alignment must not move the revision, whereas the new size
    // of 48 below must.
    label->SetFontSize(label->FontSize());
    label->SetAlignment(label->Alignment());
    EXPECT_FALSE(changed());
    label->SetFontSize(48);
    EXPECT_TRUE(changed());
    label->SetAnimatedText("Go!");  // animation curves go through SetText
    EXPECT_TRUE(changed());
    label->SetAnimatedText("Go!");
    EXPECT_FALSE(changed());
}

}  // namespace
