// Hit testing and pointer events: the topmost raycast target under a finger takes it, and the
// handlers on it or above it hear the finger go down, move, drag, leave and lift.
#include <string>
#include <vector>

#include "engine/camera/Camera.h"
#include "engine/ui/IBeginDragHandler.h"
#include "engine/ui/IDragHandler.h"
#include "engine/ui/IEndDragHandler.h"
#include "engine/ui/IPointerDownHandler.h"
#include "engine/ui/IPointerExitHandler.h"
#include "engine/ui/IPointerUpHandler.h"
#include "engine/ui/UISystem.h"
#include "tests/engine/ui/UIFixture.h"

namespace {

std::vector<std::string>& Heard() {
    static std::vector<std::string> heard;
    return heard;
}

/// Writes down every pointer event it gets, with its object's name and the pointer's x.
class PointerLog : public engine::Component,
                   public engine::IPointerDownHandler,
                   public engine::IPointerUpHandler,
                   public engine::IPointerExitHandler,
                   public engine::IBeginDragHandler,
                   public engine::IDragHandler,
                   public engine::IEndDragHandler {
public:
    void OnPointerDown(const engine::PointerEvent& e) override { Note("down", e); }
    void OnPointerUp(const engine::PointerEvent& e) override { Note("up", e); }
    void OnPointerExit(const engine::PointerEvent& e) override { Note("exit", e); }
    void OnBeginDrag(const engine::PointerEvent& e) override { Note("begin", e); }
    void OnDrag(const engine::PointerEvent& e) override { Note("drag", e); }
    void OnEndDrag(const engine::PointerEvent& e) override { Note("end", e); }

private:
    void Note(const char* what, const engine::PointerEvent& e) {
        Heard().push_back(std::string(what) + " " + GetObject().Name() + " " + std::to_string(static_cast<int>(e.position.x)));
    }
};
ENGINE_REGISTER_COMPONENT(PointerLog, "UITest.PointerLog");

/// Hold to repair: an operation started when a finger goes down and stopped when it lifts.
class Holder : public engine::Component {
public:
    void StartHolding() { Heard().push_back("start " + GetObject().Name()); }
    void StopHolding() { Heard().push_back("stop " + GetObject().Name()); }
    static void Describe(engine::TypeBuilder<Holder>& b) {
        b.Operation("StartHolding", &Holder::StartHolding).Operation("StopHolding", &Holder::StopHolding);
    }
};
ENGINE_REGISTER_COMPONENT(Holder, "UITest.Holder");

/// A 100 x 100 element with a logging handler at a point of the 540 x 960 screen.
std::string Box(const std::string& name, float x, float y, const std::string& extra = "") {
    return R"({"name": ")" + name + R"(", "components": [
        {"type": "Placement", "anchorMin": [0, 0], "anchorMax": [0, 0], "anchoredPosition": [)" +
           std::to_string(x) + ", " + std::to_string(y) + R"(]},
        {"type": "Image")" + extra + R"(}, {"type": "UITest.PointerLog"}]})";
}

std::string Canvas(const std::string& name, int order, const std::string& children, const std::string& extra = "") {
    return R"({"name": ")" + name + R"(", "components": [{"type": "Canvas", "sortOrder": )" + std::to_string(order) + "}" +
           extra + R"(], "children": [)" + children + "]}";
}

class UIPointerTest : public ui_tests::UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        Heard().clear();
    }
    std::string Take() {
        std::string s;
        for (const auto& h : Heard()) s += (s.empty() ? "" : ", ") + h;
        Heard().clear();
        return s;
    }
    std::string Picked(engine::Vec2 p) {
        engine::Object* o = engine::UISystem::Current()->Pick(p);
        return o ? o->Name() : "none";
    }
};

TEST_F(UIPointerTest, TheTopmostTargetTakesTheTouch) {
    // Low canvas (order 0, loaded last): A, then B over it; High canvas (order 5, loaded first): C.
    // D lets touches through; E sits in a group that does not block; F is on a world canvas.
    ASSERT_TRUE(Load(R"({"name": "Camera", "components": [{"type": "Camera"}]},)" +
                     Canvas("High", 5, Box("C", 300, 300)) + "," +
                     Canvas("Low", 0,
                            Box("A", 100, 100) + "," + Box("B", 130, 130) + "," + Box("Over", 300, 300) + "," +
                                Box("D", 500, 500, R"(, "raycastTarget": false)") + "," +
                                R"({"name": "Group", "components": [{"type": "FadeGroup", "blocksRaycasts": false}],
                                    "children": [)" + Box("E", 500, 700) + "]}") +
                     "," +
                     R"({"name": "WorldCanvas", "position": [1, 2, 0], "scale": [0.01, 0.01, 1],
                         "components": [{"type": "Canvas", "renderMode": "WorldSpace", "worldSize": [100, 100]}],
                         "children": [{"name": "F", "components": [{"type": "Placement", "anchorMin": [0, 0],
                           "anchorMax": [1, 1], "sizeDelta": [0, 0]}, {"type": "Image"}]}]})"));
    engine::UISystem::Current()->Rebuild();
    const struct {
        engine::Vec2 at;
        const char* top;
    } cases[] = {
        {{60, 60}, "A"},        {{100, 100}, "B"},  // where they overlap the later sibling is on top
        {{170, 170}, "B"},
        {{300, 300}, "C"},                          // the higher canvas is on top of a later one
        {{500, 500}, "none"},   {{500, 700}, "none"}, {{30, 900}, "none"},
        // The world canvas covers the unit square around (1, 2): 96 pixels a unit, centre (270, 480).
        {{270 + 96, 480 + 192}, "F"}, {{270 + 96 + 40, 480 + 192 - 40}, "F"}, {{270 + 96 + 60, 480 + 192}, "none"}, {{270, 480}, "none"},
    };
    for (const auto& c : cases) EXPECT_EQ(Picked(c.at), c.top) << c.at.x << "," << c.at.y;
    // Hidden elements take nothing.
    Find("High")->Switch(false);
    EXPECT_EQ(Picked({300, 300}), "Over");
}

TEST_F(UIPointerTest, ADragBeginsPastTheThresholdAndEndsWhereTheFingerLifts) {
    ASSERT_TRUE(Load(Canvas("UI", 0, Box("A", 100, 100) + "," + Box("B", 300, 100))));
    // Down on A, a small move (no drag yet), then across to B and up there.
    Stroke({{100, 100}, {105, 100}, {200, 100}, {300, 100}});
    EXPECT_EQ(Take(), "down A 100, exit A 200, begin A 200, drag A 200, drag A 300, up A 300, end A 300, exit B 300");
    // A touch that lifts where it went down: no drag, and its exit comes at the lift.
    Tap({300, 100});
    EXPECT_EQ(Take(), "down B 300, up B 300, exit B 300");
}

TEST_F(UIPointerTest, AnElementWithoutAHandlerPassesTheEventToItsParent) {
    ASSERT_TRUE(Load(Canvas("UI", 0,
                            R"({"name": "Panel", "components": [{"type": "Placement", "sizeDelta": [540, 960]},
                                 {"type": "UITest.PointerLog"}],
                                "children": [{"name": "Icon", "components": [{"type": "Placement"}, {"type": "Image"}]}]})")));
    Tap({270, 480});
    EXPECT_EQ(Take(), "down Panel 270, up Panel 270, exit Panel 270");
}

TEST_F(UIPointerTest, AWorldObjectUnderTheFingerCanBeDraggedAndTheWorldStillSeesTheTouch) {
    // A crate of one unit at (1, 2): 96 pixels a unit around the screen's centre (270, 480).
    ASSERT_TRUE(Load(R"({"name": "Camera", "components": [{"type": "Camera"}]},
        {"name": "Crate", "position": [1, 2, 0], "components": [{"type": "BoxShape2D", "size": [1, 1]},
                                                                 {"type": "UITest.PointerLog"}]},)" +
                     Canvas("UI", 0, Box("Button", 100, 100))));
    const int64_t f = Next();
    fingers_.At(f, [] { engine::Input::FingerDown(0, {366, 672}); });
    fingers_.At(f + 1, [] { engine::Input::FingerMove(0, {416, 672}); });
    fingers_.At(f + 2, [] { engine::Input::FingerUp(0, {416, 672}); });
    Frames(2);
    EXPECT_FALSE(engine::Input::IsCaptured(0));
    Frames(2);
    EXPECT_EQ(Take(), "down Crate 366, exit Crate 416, begin Crate 416, drag Crate 416, up Crate 416, end Crate 416");
    // The interface comes first where both are under the finger.
    Find("Crate")->SetPosition({-1.8f, -4.0f, 0});  // under the element at (100, 100)
    Tap({100, 100});
    EXPECT_EQ(Take(), "down Button 100, up Button 100, exit Button 100");
}

TEST_F(UIPointerTest, AnEventTriggerCallsItsOperationsWhenTheFingerGoesDownAndLifts) {
    ASSERT_TRUE(Load(R"({"name": "Breach", "components": [{"type": "UITest.Holder"}]},)" +
                     Canvas("UI", 0, R"({"name": "Spot", "components": [{"type": "Placement", "sizeDelta": [200, 200]},
                        {"type": "Image"}, {"type": "PointerActions",
                        "pointerDown": [{"object": "Breach", "component": "UITest.Holder", "operation": "StartHolding"}],
                        "pointerUp": [{"object": "Breach", "component": "UITest.Holder", "operation": "StopHolding"}]}]})")));
    const int64_t f = Next();
    fingers_.At(f, [] { engine::Input::FingerDown(3, {270, 480}); });
    fingers_.At(f + 30, [] { engine::Input::FingerUp(3, {500, 900}); });  // lifted far away
    Frames(10);
    EXPECT_EQ(Take(), "start Breach");
    Frames(25);
    EXPECT_EQ(Take(), "stop Breach");
}

}  // namespace
