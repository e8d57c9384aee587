// Rectangles: laid out in reference pixels inside their parents and scaled to the screen.
#include <cmath>

#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Placement.h"
#include "engine/ui/UISystem.h"
#include "tests/engine/ui/UIFixture.h"

namespace {

class UILayoutTest : public ui_tests::UITest {
protected:
    engine::Rect Bounds(const char* path) { return engine::Placement::BoundsOf(*Find(path)); }
    void Relayout() { engine::UISystem::Current()->Rebuild(); }
};

/// A HUD: a top bar stretched across the screen, a pause button pinned in its right corner, and
/// a centred panel with a title pinned to its top.
constexpr const char* kHud = R"(
  {"name": "HUD", "components": [{"type": "Canvas"}], "children": [
    {"name": "Bar", "components": [{"type": "Placement", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
                                    "sizeDelta": [0, 120]}],
     "children": [
       {"name": "Pause", "components": [{"type": "Placement", "anchorMin": [1, 0.5], "anchorMax": [1, 0.5],
                                         "pivot": [1, 0.5], "anchoredPosition": [-20, 0], "sizeDelta": [80, 80]}]}]},
    {"name": "Panel", "components": [{"type": "Placement", "sizeDelta": [400, 300], "anchoredPosition": [0, 50]}],
     "children": [
       {"name": "Title", "components": [{"type": "Placement", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
                                         "sizeDelta": [-40, 60], "anchoredPosition": [0, -10]}]}]} ]})";

TEST_F(UILayoutTest, RectsFollowTheScreenAtTwoSizes) {
    const struct {
        int w, h;
        float s;
    } screens[] = {{540, 960, 1.0f}, {1080, 1920, 2.0f}};
    ASSERT_TRUE(Load(kHud));
    for (const auto& sc : screens) {
        engine::Input::SetScreenSize(sc.w, sc.h);
        Relayout();
        const float s = sc.s;
        EXPECT_FLOAT_EQ(Find("HUD")->FindComponent<engine::Canvas>()->ScaleFactor(), s);
        const struct {
            const char* path;
            engine::Rect rect;  // in 540 x 960 reference pixels
        } cases[] = {
            {"HUD/Bar", {{0, 840}, {540, 960}}},
            {"HUD/Bar/Pause", {{440, 860}, {520, 940}}},
            {"HUD/Panel", {{70, 380}, {470, 680}}},
            {"HUD/Panel/Title", {{90, 610}, {450, 670}}},
        };
        for (const auto& c : cases) {
            const engine::Rect r = Bounds(c.path);
            EXPECT_NEAR(r.min.x, c.rect.min.x * s, 1e-3) << c.path << " at " << sc.w;
            EXPECT_NEAR(r.min.y, c.rect.min.y * s, 1e-3) << c.path << " at " << sc.w;
            EXPECT_NEAR(r.max.x, c.rect.max.x * s, 1e-3) << c.path << " at " << sc.w;
            EXPECT_NEAR(r.max.y, c.rect.max.y * s, 1e-3) << c.path << " at " << sc.w;
        }
        // An element's world position is its pivot in screen pixels.
        const engine::Vec3 pause = Find("HUD/Bar/Pause")->Position();
        EXPECT_NEAR(pause.x, 520 * s, 1e-3);
        EXPECT_NEAR(pause.y, 900 * s, 1e-3);
    }
}

TEST_F(UILayoutTest, AWiderScreenStretchesWhatIsAnchoredToItsSides) {
    ASSERT_TRUE(Load(kHud));
    engine::Input::SetScreenSize(1080, 960);  // 2x wide, 1x high: scale sqrt(2) at the default match of 0.5
    Relayout();
    const float s = std::sqrt(2.0f);
    const engine::Rect bar = Bounds("HUD/Bar");
    EXPECT_NEAR(bar.min.x, 0.0f, 1e-3);
    EXPECT_NEAR(bar.max.x, 1080.0f, 1e-3);
    EXPECT_NEAR(bar.Height(), 120.0f * s, 1e-3);
    EXPECT_NEAR(bar.max.y, 960.0f, 1e-3);
    EXPECT_NEAR(Bounds("HUD/Panel").Width(), 400.0f * s, 1e-3);
}

TEST_F(UILayoutTest, AMoveByCodeIsKeptAndScalingTurnsAboutThePivot) {
    ASSERT_TRUE(Load(kHud));
    engine::Object* panel = Find("HUD/Panel");
    panel->SetPosition({100, 200, 0});  // screen pixels, as a drag would
    Frames(2);
    EXPECT_EQ(panel->Position(), (engine::Vec3{100, 200, 0}));
    auto* rect = panel->FindComponent<engine::Placement>();
    EXPECT_NEAR(rect->anchoredPosition.x, -170.0f, 1e-3);
    EXPECT_NEAR(rect->anchoredPosition.y, -280.0f, 1e-3);
    rect->SetAnchoredPosition({0, 0});
    EXPECT_EQ(panel->Position(), (engine::Vec3{270, 480, 0}));
    // Half size about the centre; the title shrinks with it, still pinned to its top.
    panel->SetLocalScale({0.5f, 0.5f, 1.0f});
    const engine::Rect p = Bounds("HUD/Panel");
    EXPECT_NEAR(p.min.x, 170.0f, 1e-3);
    EXPECT_NEAR(p.max.y, 555.0f, 1e-3);
    const engine::Rect t = Bounds("HUD/Panel/Title");
    EXPECT_NEAR(t.Width(), 180.0f, 1e-3);
    EXPECT_NEAR(t.max.y, 550.0f, 1e-3);
    // Resizing a parent moves the children pinned to it at once.
    rect->SetSizeDelta({400, 400});
    EXPECT_NEAR(Bounds("HUD/Panel/Title").max.y, 575.0f, 1e-3);
}

}  // namespace
