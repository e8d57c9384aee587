// A canvas layer is laid out again only when something that shapes it changed, and every such
// change shows in the next frame's draw list; an unchanged frame lays nothing out.
#include <functional>
#include <string>

#include "engine/core/Object.h"
#include "engine/ui/FadeGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Placement.h"
#include "engine/ui/UISystem.h"
#include "tests/engine/ui/UIFixture.h"

namespace {

using UILayoutCacheTest = ui_tests::UITest;

/// Two canvases: HUD (a panel with two images) and Menu (one image), and a nested layer
/// (Popup, under a moving holder) inside HUD.
constexpr const char* kScene = R"(
  {"name": "HUD", "components": [{"type": "Canvas"}], "children": [
    {"name": "Panel", "components": [{"type": "Placement", "sizeDelta": [200, 200]}, {"type": "FadeGroup"}], "children": [
      {"name": "A", "components": [{"type": "Placement", "sizeDelta": [50, 50]}, {"type": "Image"}]},
      {"name": "B", "components": [{"type": "Placement", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
                                   {"type": "Image"}]}]},
    {"name": "Holder", "children": [
      {"name": "Popup", "components": [{"type": "Placement", "sizeDelta": [100, 100]},
                                       {"type": "Canvas", "overrideSorting": true, "sortOrder": 5}], "children": [
        {"name": "P", "components": [{"type": "Placement", "sizeDelta": [10, 10]}, {"type": "Image"}]}]}]}]},
  {"name": "Menu", "components": [{"type": "Canvas", "sortOrder": 1}], "children": [
    {"name": "M", "components": [{"type": "Placement", "sizeDelta": [80, 40]}, {"type": "Image"}]}]})";

/// The draw list as text: each graphic's object, its corners and its alpha.
std::string DrawList() {
    std::string out;
    for (const auto& item : engine::UISystem::Current()->DrawList()) {
        out += item.graphic->GetObject().Name() + "(";
        for (const engine::Vec2& c : item.corners) out += std::to_string(c.x) + "," + std::to_string(c.y) + " ";
        out += std::to_string(item.alpha) + ") ";
    }
    return out;
}

TEST_F(UILayoutCacheTest, EveryChangeShowsInTheNextFrameAndNothingElseIsLaidOut) {
    ASSERT_TRUE(Load(kScene));
    Frames(2);
    auto* ui = engine::UISystem::Current();
    auto placement = [&](const char* path) { return Find(path)->FindComponent<engine::Placement>(); };
    const struct {
        const char* what;
        std::function<void()> change;
    } changes[] = {
        {"a Placement's field written directly", [&] { placement("HUD/Panel/A")->anchoredPosition = {7, 9}; }},
        {"a Placement's size, which its children follow", [&] { placement("HUD/Panel")->sizeDelta = {300, 100}; }},
        {"a Placement's pivot", [&] { placement("HUD/Panel/A")->pivot = {0, 1}; }},
        {"a moved parent", [&] { Find("HUD/Panel")->SetLocalPosition({-40, 25, 0}); }},
        {"a scaled element", [&] { Find("HUD/Panel/A")->SetLocalScale({2, 1, 1}); }},
        {"a turned element", [&] { Find("HUD/Panel/B")->SetLocalAngles({0, 0, 30}); }},
        {"a switched-off child", [&] { Find("HUD/Panel/A")->Switch(false); }},
        {"switched on again", [&] { Find("HUD/Panel/A")->Switch(true); }},
        {"a disabled image", [&] { Find("HUD/Panel/B")->FindComponent<engine::Image>()->SetEnabled(false); }},
        {"a fading group", [&] { Find("HUD/Panel")->FindComponent<engine::FadeGroup>()->alpha = 0.25f; }},
        {"a disabled group", [&] { Find("HUD/Panel")->FindComponent<engine::FadeGroup>()->SetEnabled(false); }},
        {"a new element", [&] {
             engine::Object* o = World().CreateObject("New", Find("HUD/Panel"));
             o->AttachComponent<engine::Image>();
         }},
        {"a destroyed element", [&] { World().Destroy(Find("HUD/Panel/New")); }},
        {"an element moved to the other canvas", [&] { Find("HUD/Panel/A")->SetParent(Find("Menu"), false); }},
        {"the holder above a nested layer moved", [&] { Find("HUD/Holder")->SetLocalPosition({0, -100, 0}); }},
        {"the screen resized", [&] { engine::Input::SetScreenSize(1080, 1920); }},
    };
    for (const auto& c : changes) {
        const std::string before = DrawList();
        c.change();
        Frames(1);
        EXPECT_NE(DrawList(), before) << c.what;
        // Settled: the next frame lays nothing out and draws the same.
        const std::string now = DrawList();
        const uint64_t laidOut = ui->LayersLaidOut();
        Frames(1);
        EXPECT_EQ(ui->LayersLaidOut(), laidOut) << c.what << ": an unchanged frame lays nothing out";
        EXPECT_EQ(DrawList(), now) << c.what;
    }
}

TEST_F(UILayoutCacheTest, OnlyTheChangedLayerIsLaidOutAndAMoveByCodeIsKept) {
    ASSERT_TRUE(Load(kScene));
    Frames(2);
    auto* ui = engine::UISystem::Current();
    const uint64_t start = ui->LayersLaidOut();
    Frames(5);
    EXPECT_EQ(ui->LayersLaidOut(), start);
    // A label or colour change does not shape the layout.
    Find("Menu/M")->FindComponent<engine::Image>()->SetColor({1, 0, 0, 1});
    Frames(1);
    EXPECT_EQ(ui->LayersLaidOut(), start);
    // A move in Menu lays out Menu only, and the Placement takes the move in.
    Find("Menu/M")->SetLocalPosition({30, 40, 0});
    Frames(1);
    EXPECT_EQ(ui->LayersLaidOut(), start + 1);
    EXPECT_EQ(Find("Menu/M")->FindComponent<engine::Placement>()->anchoredPosition, (engine::Vec2{30, 40}));
    Frames(3);
    EXPECT_EQ(Find("Menu/M")->LocalPosition().x, 30.0f);
    EXPECT_EQ(ui->LayersLaidOut(), start + 1);
}

TEST_F(UILayoutCacheTest, ANewSceneIsLaidOutAfresh) {
    ASSERT_TRUE(Load(kScene));
    Frames(2);
    // The same scene again: new objects, possibly at the freed ones' addresses.
    ASSERT_TRUE(Load(kScene));
    Find("HUD/Panel")->SetLocalPosition({0, 0, 0});
    Frames(1);
    const std::string fresh = DrawList();
    ASSERT_TRUE(Load(kScene));
    Find("Menu/M")->SetLocalPosition({11, 0, 0});
    Frames(1);
    EXPECT_NE(DrawList(), fresh);
    EXPECT_NE(DrawList().find("M("), std::string::npos);
    for (const auto& item : engine::UISystem::Current()->DrawList()) {
        EXPECT_FALSE(item.graphic->IsDestroyed()) << item.graphic->GetObject().Name();
    }
}

}  // namespace

namespace {

TEST_F(UILayoutCacheTest, LayersBeyondTheWatchBitsAreLaidOutEveryFrame) {
    // More canvases than watch bits: the ones without a bit still show every change.
    std::string canvases;
    for (int i = 0; i < 70; ++i) {
        canvases += std::string(i ? "," : "") + R"({"name": "C)" + std::to_string(i) + R"(", "components": [{"type": "Canvas", "sortOrder": )" +
                    std::to_string(i) + R"(}], "children": [{"name": "E", "components": [{"type": "Placement"}, {"type": "Image"}]}]})";
    }
    ASSERT_TRUE(Load(canvases));
    Frames(2);
    for (const char* path : {"C0/E", "C69/E"}) {
        const std::string before = DrawList();
        Find(path)->SetLocalPosition({5, 6, 0});
        Frames(1);
        EXPECT_NE(DrawList(), before) << path;
    }
    EXPECT_EQ(engine::UISystem::Current()->DrawList().size(), 70u);
}

}  // namespace
