// Buttons: presses call the operations named in scene data, taps on them are not world touches,
// and bad targets refuse the scene.
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "tests/engine/ui/UIFixture.h"

namespace {

// Writes every call into one list as text, so a test can check order and arguments together. The
// five operations take nothing, an integer, text, an object and a float.
class Probe : public engine::Component {
public:
    std::vector<std::string> calls;
    void Hit() { calls.push_back("Hit"); }
    void Add(int n) { calls.push_back("Add " + std::to_string(n)); }
    void Say(std::string s) { calls.push_back("Say " + s); }
    // A null object is recorded as "Choose none", since its name can't be read.
    void Choose(engine::Object* o) { calls.push_back(std::string("Choose ") + (o ? o->Name() : "none")); }
    // std::to_string prints six decimals, which is why 0.5 is expected as "Scale 0.500000".
    void Scale(float f) { calls.push_back("Scale " + std::to_string(f)); }
    static void Describe(engine::TypeBuilder<Probe>& b) {
        // The order matters: the refusal for an unknown operation lists the names as registered
        // here, and BadTargetsRefuseTheSceneNamingTheField compares that list word for word.
        b.Operation("Hit", &Probe::Hit)
            .Operation("Add", &Probe::Add)
            .Operation("Say", &Probe::Say)
            .Operation("Choose", &Probe::Choose)
            .Operation("Scale", &Probe::Scale);
    }
};
ENGINE_REGISTER_COMPONENT(Probe, "UITest.Probe");

/// Counts the frames in which the world saw a touch.
class TouchWatcher : public engine::Component {
public:
    int framesWithTouches = 0;

protected:
    // Adds one per frame however many fingers are down, so the count measures frames and not
    // touches.
    void OnUpdate() override {
        if (engine::Input::TouchCount() > 0) ++framesWithTouches;
    }
};
ENGINE_REGISTER_COMPONENT(TouchWatcher, "UITest.TouchWatcher");

// The argument is pasted in as raw JSON, so text needs its own quotes: "5" gives an integer,
// "\"hello\"" a string. An empty one leaves the key out altogether.
std::string Target(const std::string& op, const std::string& argument = "") {
    return R"({"object": "Logic", "component": "UITest.Probe", "operation": ")" + op + "\"" +
           (argument.empty() ? "" : ", \"argument\": " + argument) + "}";
}

/// A screen canvas with one button of 200 x 100 centred at (270, 280), labelled by a child text.
std::string ButtonScene(const std::string& onClick, const std::string& extra = "") {
    // onClick goes between the brackets, so several targets are joined by commas; extra lands
    // inside the Button after them and must start with a comma. The button covers x 170 to 370 and
    // y 230 to 330, and the label's anchors stretch it over that whole area.
    return R"({"name": "Logic", "components": [{"type": "UITest.Probe"}, {"type": "UITest.TouchWatcher"}]},
      {"name": "UI", "components": [{"type": "Canvas"}], "children": [
        {"name": "Play", "components": [
            {"type": "Placement", "sizeDelta": [200, 100], "anchoredPosition": [0, -200]},
            {"type": "Image", "sprite": "UI/HUD/playButton"},
            {"type": "Button", "onClick": [)" +
           onClick + "]" + extra + R"(}],
          "children": [ {"name": "Label", "components": [
            {"type": "Placement", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
            {"type": "Text", "text": "Play"}]} ]} ]})";
}

class UIButtonTest : public ui_tests::UITest {
protected:
    // Looks the component up on each call, so a reload never leaves a stale reference. The scene
    // must be loaded first, as the result is dereferenced unchecked.
    Probe& Logic() { return *Find("Logic")->FindComponent<Probe>(); }
    engine::Button& Play() { return *Find("UI/Play")->FindComponent<engine::Button>(); }
    // Empties the list as it reads it, so each check sees only the calls made since the previous
    // one.
    std::string Calls() {
        std::string s;
        for (const auto& c : Logic().calls) s += (s.empty() ? "" : ", ") + c;
        Logic().calls.clear();
        return s;
    }
};

TEST_F(UIButtonTest, ATapCallsTheNamedOperationsInOrderWithTheirArguments) {
    ASSERT_TRUE(Load(ButtonScene(Target("Hit") + "," + Target("Add", "5") + "," + Target("Say", "\"hello\"") + "," +
                                 Target("Choose", "\"UI/Play\"") + "," + Target("Scale", "0.5"))));
    Tap({270, 280});  // on the label: the press goes up to the button
    // "Choose Play" shows that the path "UI/Play" was resolved to the object itself, as the probe
    // records the object's name.
    EXPECT_EQ(Calls(), "Hit, Add 5, Say hello, Choose Play, Scale 0.500000");
    // Scripts and the monkey press it by path, the same way.
    EXPECT_TRUE(Play().Click());
    EXPECT_EQ(Calls(), "Hit, Add 5, Say hello, Choose Play, Scale 0.500000");
}

TEST_F(UIButtonTest, CodeListenersFollowTheSceneTargets) {
    ASSERT_TRUE(Load(ButtonScene(Target("Hit"))));
    // Writes into the probe's own list, so its place after "Hit" shows which ran first. The
    // delegate holds this local's address, so it must still be alive at the tap.
    struct Listener {
        Probe* probe;
        void Heard() { probe->calls.push_back("listener"); }
    } listener{&Logic()};
    Play().clicked.Subscribe(engine::Delegate<void()>::Bind<&Listener::Heard>(&listener));
    Tap({270, 280});
    EXPECT_EQ(Calls(), "Hit, listener");
}

TEST_F(UIButtonTest, OnlyALiftOverTheSameButtonPressesIt) {
    ASSERT_TRUE(Load(ButtonScene(Target("Hit"))));
    // y 500 is above the button's top edge at 330, so this finger lifts outside.
    Stroke({{270, 280}, {270, 500}});  // slides off before lifting
    EXPECT_EQ(Calls(), "");
    Stroke({{270, 500}, {270, 280}});  // began elsewhere
    EXPECT_EQ(Calls(), "");
    // Both ends are inside the button and only the middle point is outside, so where the finger
    // begins and lifts decides, not the path between.
    Stroke({{200, 280}, {270, 500}, {340, 300}});  // off and back on
    EXPECT_EQ(Calls(), "Hit");
}

TEST_F(UIButtonTest, AButtonThatCannotBePressedIgnoresTapsAndClicks) {
    ASSERT_TRUE(Load(ButtonScene(Target("Hit"))));
    Play().SetInteractable(false);
    Tap({270, 280});
    EXPECT_FALSE(Play().Click());
    EXPECT_FALSE(Play().CanClick());
    // Made interactable again so that the next refusals can come only from the switched-off
    // object.
    Play().SetInteractable(true);
    Find("UI/Play")->Switch(false);
    EXPECT_FALSE(Play().Click());
    Tap({270, 280});
    // Nothing has emptied the list since loading, so this one check covers both taps and both
    // clicks.
    EXPECT_EQ(Calls(), "");
}

TEST_F(UIButtonTest, ATapOnAButtonIsNotAWorldTouchButATapBesideItIs) {
    ASSERT_TRUE(Load(ButtonScene(Target("Hit"))));
    auto* watcher = Find("Logic")->FindComponent<TouchWatcher>();
    Tap({270, 280});
    // Zero counts only together with the "Hit" below, which shows that the tap did arrive.
    EXPECT_EQ(watcher->framesWithTouches, 0);
    EXPECT_EQ(Calls(), "Hit");
    Tap({270, 600});
    EXPECT_EQ(watcher->framesWithTouches, 2);  // began, then ended
    // The finger stays captured while it slides off the button.
    Stroke({{270, 280}, {270, 700}, {100, 800}});
    // The count is cumulative: still 2 means that no frame of the stroke reached the world, even
    // those with the finger far outside the button.
    EXPECT_EQ(watcher->framesWithTouches, 2);
}

TEST_F(UIButtonTest, ThePressedFingerTintsTheButton) {
    ASSERT_TRUE(Load(ButtonScene(Target("Hit"))));
    auto* image = Find("UI/Play")->FindComponent<engine::Image>();
    // The three finger events are queued on consecutive frames from the next one, so each Frames
    // call below runs a known step: down, then moved off, then lifted.
    const int64_t f = Next();
    fingers_.At(f, [] { engine::Input::FingerDown(0, {270, 280}); });
    fingers_.At(f + 1, [] { engine::Input::FingerMove(0, {270, 600}); });
    fingers_.At(f + 2, [] { engine::Input::FingerUp(0, {270, 600}); });
    Frames(1);
    EXPECT_EQ(image->tint, Play().pressedColor);
    Frames(1);
    EXPECT_EQ(image->tint, Play().normalColor);
    // Runs the lift and one frame more, so no finger is held when the button is disabled.
    Frames(2);
    Play().SetInteractable(false);
    // No frame runs in between: SetInteractable has to change the tint itself.
    EXPECT_EQ(image->tint, Play().disabledColor);
}

TEST_F(UIButtonTest, BadTargetsRefuseTheSceneNamingTheField) {
    // Each target goes alone into an otherwise valid scene, so a refusal can come only from it. An
    // empty message marks a target that must load.
    const struct {
        std::string target;
        const char* message;
    } cases[] = {
        {R"({"object": "Nowhere", "component": "UITest.Probe", "operation": "Hit"})", "no object \"Nowhere\""},
        {R"({"object": "UI", "component": "UITest.Probe", "operation": "Hit"})", "object \"UI\" has no UITest.Probe"},
        {R"({"object": "Logic", "component": "NoSuchType", "operation": "Hit"})", "unknown component \"NoSuchType\""},
        {Target("Jump"), "UITest.Probe has no operation \"Jump\" (it has Hit, Add, Say, Choose, Scale)"},
        {Target("Add"), "operation \"Add\" takes an integer argument"},
        {Target("Add", "\"five\""), ""},  // an enumeration's value name is accepted
        {Target("Hit", "3"), "operation \"Hit\" takes no argument, found an integer"},
        {Target("Say", "7"), "operation \"Say\" takes a text argument, found an integer"},
        {Target("Choose", "\"Missing\""), "argument: no object \"Missing\""},
        {R"({"object": "Logic", "component": "UITest.Probe"})", "\"operation\" must name a name"},
        {R"({"object": "Logic", "component": "UITest.Probe", "operation": "Hit", "when": 1})", "unknown key \"when\""},
    };
    for (const auto& c : cases) {
        // Without this, a message left by an earlier case could satisfy the check for this one.
        engine::Log::ClearCaptured();
        const bool loaded = Load(ButtonScene(c.target));
        if (*c.message == '\0') {
            EXPECT_TRUE(loaded) << c.target;
            continue;
        }
        EXPECT_FALSE(loaded) << c.target;
        // The prefix leads to the fault: scene file, object path, field, then the index in
        // onClick, which is 0 as each scene has one target.
        EXPECT_TRUE(Logged(std::string("scenes/ui.json: UI/Play: Button.onClick: item 0: ") + c.message))
            << c.target << ": " << (engine::Log::Captured().empty() ? "" : engine::Log::Captured().back());
    }
}

}  // namespace
