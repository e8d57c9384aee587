// Tutorial windows over the game's real tutorial object (from the start-up scene): the queue and its
// end, quadrants and the guide's places, advancing by touch, by a button (once) and through a pause,
// stale delayed calls, targets moved into the focus canvas and back, and the single live manager.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "framework/GameManager.h"
#include "framework/tutorial/TutorialManager.h"
#include "tests/framework/transition/ShellFixture.h"

namespace shell_test {
namespace {

using Kestro::Tutorial::TutorialManager;

/// Runs input actions at the start of chosen frames.
class Fingers : public engine::InputSource {
public:
    void At(int64_t frame, std::function<void()> action) { steps_.emplace_back(frame, std::move(action)); }
    void Feed(int64_t frame) override {
        for (auto& [at, action] : steps_) {
            if (at == frame) action();
        }
    }

private:
    std::vector<std::pair<int64_t, std::function<void()>>> steps_;
};

struct Heard {
    int pauses = 0;
    int resumes = 0;
    void Pause() { ++pauses; }
    void Resume() { ++resumes; }
};

/// Screen canvas (540 x 960, scale 1): a button in the upper right, a plain label in the lower left
/// inside a panel that is a button, a wide bar, and a world star at the scene root.
const char* kGame = R"(
  {"name": "Main Camera", "position": [0, 0, -10], "components": [{"type": "Camera"}]},
  {"name": "Star", "position": [-1, -2, 0], "components": [{"type": "Sprite", "sprite": "Demo/star"}]},
  {"name": "Game", "components": [{"type": "Canvas"}], "children": [
    {"name": "Play", "components": [{"type": "Placement", "sizeDelta": [100, 100], "anchoredPosition": [170, 380]},
                                    {"type": "Image"}, {"type": "Button"}]},
    {"name": "Panel", "components": [{"type": "Placement", "sizeDelta": [120, 120], "anchoredPosition": [-170, -300]},
                                     {"type": "Image"}, {"type": "Button"}],
     "children": [{"name": "Label", "components": [{"type": "Placement", "sizeDelta": [60, 30]}, {"type": "Text"}]}]},
    {"name": "Wide", "components": [{"type": "Placement", "sizeDelta": [400, 60], "anchoredPosition": [0, -380]}, {"type": "Image"}]}
  ]})";

class TutorialManagerTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        UseTestbedAssets();  // the demo star
        Write("game", kGame);
        Engine().AddInputSource(&fingers_);
        TutorialManager::onPause.Subscribe(TutorialManager::TutorialEvent::Bind<&Heard::Pause>(&heard_));
        TutorialManager::onResume.Subscribe(TutorialManager::TutorialEvent::Bind<&Heard::Resume>(&heard_));
        Boot("game");
        Frames(1);
    }
    void TearDown() override {
        TutorialManager::onPause.Unsubscribe(TutorialManager::TutorialEvent::Bind<&Heard::Pause>(&heard_));
        TutorialManager::onResume.Unsubscribe(TutorialManager::TutorialEvent::Bind<&Heard::Resume>(&heard_));
        Engine().RemoveInputSource(&fingers_);
        ShellTest::TearDown();
    }
    TutorialManager& T() { return *TutorialManager::Instance(); }
    engine::Object* Seller() { return T().sellerFigure.get(); }
    std::string Said() { return T().instructions->GetText(); }
    bool OverlayUp() { return T().FocusCanvas->GetObject().SwitchedOn(); }
    /// A finger down for `frames` frames from the next frame, then up.
    void Touch(int frames = 1) {
        const int64_t f = Frame() + 1;
        fingers_.At(f, [] { engine::Input::FingerDown(3, {270, 200}); });
        fingers_.At(f + frames, [] { engine::Input::FingerUp(3, {270, 200}); });
        Frames(frames + 2);
    }
    void Window(const std::string& text, engine::Object* target, bool listener, bool touch, bool pause = false,
                bool focus = false) {
        T().AddWindow(text, target,
                      {.withAddListener = listener, .withTouch = touch, .withPause = pause, .newSystem = focus});
    }
    /// Runs frames until the guide says the text (the guide may first have to leave the screen).
    void WaitFor(const std::string& text) {
        for (int i = 0; i < 400 && Said() != text; ++i) Frames(1);
        ASSERT_EQ(Said(), text);
    }
    Fingers fingers_;
    Heard heard_;
};

TEST_F(TutorialManagerTest, TheQueueShowsInOrderAndItsEndPutsEverythingAway) {
    EXPECT_FALSE(OverlayUp());
    Window("first", nullptr, false, true);
    Window("second", nullptr, false, true);
    EXPECT_EQ(T().QueuedWindows(), 2u);
    EXPECT_FALSE(OverlayUp());  // adding shows nothing
    T().Show();
    EXPECT_TRUE(OverlayUp());
    EXPECT_EQ(Said(), "first");
    EXPECT_EQ(T().CurrentCuadrant(), -1);
    EXPECT_TRUE(T().SellerIsOnScreen());
    Frames(60);
    const engine::Vec3 p = Seller()->Position();
    EXPECT_NEAR(p.x, 0.2f * 540, 0.1f);  // a window without a target: the guide rises at the lower left
    EXPECT_NEAR(p.y, -0.5f * 960, 0.1f);
    EXPECT_NEAR(Seller()->LocalScale().x, 96.0f, 1e-3f);
    EXPECT_NEAR(T().membranaImage->color.a, 1.0f, 0.1f);

    Touch();
    EXPECT_EQ(Said(), "second");
    Frames(31);
    Touch();  // accepted again from 0.5 s after the window: the tutorial ends
    EXPECT_FALSE(OverlayUp());
    EXPECT_EQ(T().CurrentCuadrant(), -2);
    EXPECT_FALSE(T().IsInTutorial());
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
    EXPECT_FALSE(Seller()->SwitchedOn());
}

TEST_F(TutorialManagerTest, AHeldTouchAdvancesOnceAndOnlyAfterHalfASecond) {
    for (const char* t : {"one", "two", "three"}) Window(t, nullptr, false, true);
    T().Show();
    Touch();  // too early
    EXPECT_EQ(Said(), "one");
    Frames(30);
    Touch(40);  // held: one window
    EXPECT_EQ(Said(), "two");
    Frames(30);
    fingers_.At(Frame() + 1, [] { engine::Input::KeyPress("A"); });  // the A key counts as a touch
    fingers_.At(Frame() + 2, [] { engine::Input::KeyRelease("A"); });
    Frames(3);
    EXPECT_EQ(Said(), "three");
}

TEST_F(TutorialManagerTest, QuadrantsAndTheGuidesPlaces) {
    engine::Object* o = World().CreateObject("Probe", Find("Game"));
    const struct {
        engine::Vec3 at;
        int quadrant;
    } rows[] = {
        {{270, 480, 0}, 3}, {{271, 480, 0}, 0}, {{271, 481, 0}, 1}, {{270, 481, 0}, 2}, {{10, 900, 0}, 2},
    };
    for (const auto& row : rows) {
        o->SetPosition(row.at);
        EXPECT_EQ(T().GetCuadrant(o), row.quadrant) << row.at.x << ", " << row.at.y;
    }
    EXPECT_EQ(T().GetCuadrant(nullptr), -1);
    // A world object counts where the camera shows it: (-1, -2) is left and lower on screen.
    EXPECT_EQ(T().GetCuadrant(World().FindObject("Star")), 3);
    World().FindObject("Star")->SetPosition({1, 2, 0});
    EXPECT_EQ(T().GetCuadrant(World().FindObject("Star")), 1);
    const engine::Vec3 places[] = {{135, 288, -100}, {135, 9.6f, -100}, {405, 9.6f, -100}, {405, 288, -100}};
    for (int q = 0; q < 4; ++q) EXPECT_TRUE(TutorialManager::AlmostEqual(T().SellerPosition(q), places[q], 1e-3f)) << q;
    EXPECT_TRUE(TutorialManager::AlmostEqual(T().SellerPosition(7), places[3], 1e-3f));
    EXPECT_TRUE(TutorialManager::AlmostEqual(T().SellerPosition(-2), {108, -480, -100}, 1e-3f));
}

TEST_F(TutorialManagerTest, BetweenQuadrantsTheGuideLeavesFirstAndItsFacingIsSetAbsolutely) {
    engine::Object* play = Find("Game/Play");     // right, upper
    engine::Object* label = Find("Game/Panel/Label");  // left, lower
    Window("up there", play, false, true);
    Window("down here", label, false, true);
    Window("and here", label, false, true);
    T().Show();
    EXPECT_EQ(T().CurrentCuadrant(), 1);
    EXPECT_TRUE(T().hand->SwitchedOn());
    EXPECT_NEAR(T().armatureComponent->GetObject().LocalAngles().y, 0.0f, 1e-3f);
    Frames(60);
    EXPECT_TRUE(TutorialManager::AlmostEqual(Seller()->Position(), T().SellerPosition(1), 0.1f));

    T().Show();  // another quadrant: the guide goes off screen before the window changes
    EXPECT_EQ(Said(), "up there");
    T().Show();  // ignored while the guide is on its way
    int frames = 0;
    while (Said() == "up there" && frames < 300) {
        Frames(1);
        ++frames;
    }
    EXPECT_EQ(Said(), "down here");
    EXPECT_EQ(T().CurrentCuadrant(), 3);
    EXPECT_EQ(T().QueuedWindows(), 1u);
    EXPECT_NEAR(std::abs(T().armatureComponent->GetObject().LocalAngles().y), 180.0f, 1e-2f);
    T().Show();  // the same quadrant: at once, and still turned
    EXPECT_EQ(Said(), "and here");
    EXPECT_NEAR(std::abs(T().armatureComponent->GetObject().LocalAngles().y), 180.0f, 1e-2f);
}

TEST_F(TutorialManagerTest, TheGuideIsSizedByTheScreenWhateverTheCanvasScale) {
    engine::Input::SetScreenSize(1080, 1920);  // the focus canvas is scaled 2
    Frames(1);
    Window("big screen", nullptr, false, true);
    T().Show();
    EXPECT_NEAR(Seller()->LossyScale().x, 0.1f * 1920, 1e-2f);
    Frames(60);
    EXPECT_NEAR(Seller()->Position().x, 0.2f * 1080, 0.1f);
}

TEST_F(TutorialManagerTest, AWideTargetGetsNoHandAndABigGuide) {
    Window("the bar", Find("Game/Wide"), false, true);
    T().Show();
    EXPECT_FALSE(T().hand->SwitchedOn());
    EXPECT_EQ(T().CurrentCuadrant(), -1);
    EXPECT_NEAR(Seller()->LocalScale().x, 0.085f * 960, 1e-3f);
    Frames(60);
    EXPECT_TRUE(TutorialManager::AlmostEqual(Seller()->Position(), {108, -480, -100}, 0.1f));
}

TEST_F(TutorialManagerTest, AButtonAdvancesItsWindowOnceAndTouchesDoNot) {
    auto* button = Find("Game/Play")->FindComponent<engine::Button>();
    Window("press play", Find("Game/Play"), true, false);
    Window("press the panel", Find("Game/Panel/Label"), true, false);  // no button: its parent's
    Window("last", nullptr, false, true);
    T().Show();
    Frames(60);
    Touch();
    EXPECT_EQ(Said(), "press play");
    ASSERT_TRUE(button->Click());
    EXPECT_TRUE(Logged("se clickeo"));
    WaitFor("press the panel");
    EXPECT_TRUE(button->Click());  // its listener is gone: no window is skipped
    Frames(60);
    EXPECT_EQ(Said(), "press the panel");
    EXPECT_EQ(button->clicked.Count(), 0u);
    ASSERT_TRUE(Find("Game/Panel")->FindComponent<engine::Button>()->Click());
    WaitFor("last");
}

TEST_F(TutorialManagerTest, APauseWindowStopsTheGameUntilItsButton) {
    Window("paused", nullptr, false, false, true);
    Window("after", nullptr, false, true);
    T().Show();
    EXPECT_TRUE(T().showButton->SwitchedOn());
    Frames(29);
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
    Frames(2);
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
    EXPECT_TRUE(T().pauseButton->SwitchedOn());
    EXPECT_EQ(heard_.pauses, 1);
    EXPECT_TRUE(Traced("pause TutorialWithImage"));
    Frames(120);
    EXPECT_EQ(Said(), "paused");
    ASSERT_TRUE(T().pauseButton->FindComponent<engine::Button>()->Click());
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
    EXPECT_EQ(heard_.resumes, 1);
    EXPECT_EQ(Said(), "after");
    EXPECT_FALSE(T().pauseButton->SwitchedOn());
    EXPECT_FALSE(T().showButton->SwitchedOn());
}

TEST_F(TutorialManagerTest, StaleDelayedCallsAreCancelled) {
    // A window that would pause, replaced at once by one that does not.
    Window("would pause", nullptr, false, true, true);
    Window("waits for play", Find("Game/Play"), true, false);
    T().Show();
    T().Show();
    Frames(90);
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
    EXPECT_EQ(heard_.pauses, 0);
    Touch();  // the first window's delayed touch switch must not let a touch skip the button
    EXPECT_EQ(Said(), "waits for play");
    EXPECT_FALSE(T().IsTutorialActive());
    // The tutorial's end cancels what is pending.
    Window("pause late", nullptr, false, true, true);
    Find("Game/Play")->FindComponent<engine::Button>()->Click();
    WaitFor("pause late");
    T().Show();  // the end
    Frames(60);
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
    EXPECT_FALSE(T().IsTutorialActive());
}

TEST_F(TutorialManagerTest, AWindowWithoutAdvanceFlagsKeepsNoEarlierTouchSwitch) {
    // A touch window replaced before its 0.5 s by one that asks for nothing, in the same quadrant
    // or in another (the guide leaves first, and the switch falls due while it is away): the first
    // window's switch must not let a touch end the tutorial.
    const struct {
        const char* name;
        engine::Object* first;
        engine::Object* second;
        int framesBetween;
    } cases[] = {{"same quadrant", nullptr, nullptr, 0},
                 {"another quadrant", Find("Game/Play"), Find("Game/Panel/Label"), 20}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Window("touch me", c.first, false, true);
        Window("just read", c.second, false, false);
        T().Show();
        Frames(c.framesBetween);
        T().Show();
        WaitFor("just read");
        Frames(60);
        EXPECT_FALSE(T().IsTutorialActive());
        Touch();
        EXPECT_TRUE(T().IsInTutorial());
        EXPECT_EQ(Said(), "just read");
        T().Show();  // the end
        ASSERT_FALSE(T().IsInTutorial());
    }
    // After a pause, the pause's own switch still lets a touch go on from such a window.
    Window("paused", nullptr, false, false, true);
    Window("read on", nullptr, false, false);
    T().Show();
    Frames(31);
    ASSERT_EQ(engine::Time::TimeScale(), 0.0f);
    ASSERT_TRUE(T().pauseButton->FindComponent<engine::Button>()->Click());
    EXPECT_EQ(Said(), "read on");
    Frames(10);
    EXPECT_TRUE(T().IsTutorialActive());
    Touch();
    EXPECT_FALSE(T().IsInTutorial());
}

TEST_F(TutorialManagerTest, AWorldTargetIsSizedByItsBoundsTimes300) {
    // The star is 0.8 units wide; at 2.5 times that it draws 192 px on a 960 px high screen, more than
    // 0.15 of the height, yet its bounds (2 units) are not a large target.
    engine::Object* star = World().FindObject("Star");
    const struct {
        float scale;
        int screenHeight;
    } rows[] = {{1.0f, 960}, {2.5f, 960}, {1.0f, 1920}};
    for (const auto& row : rows) {
        SCOPED_TRACE(std::to_string(row.scale) + " at " + std::to_string(row.screenHeight));
        engine::Input::SetScreenSize(row.screenHeight * 9 / 16, row.screenHeight);
        star->SetLocalScale({row.scale, row.scale, 1.0f});
        Frames(1);
        const float s = 0.8f * row.scale * 300.0f;
        Window("the star", star, false, true);
        T().AddWindow("the star, square", star, {.withTouch = true, .square = true});
        T().Show();
        EXPECT_NEAR(T().membranaRect->GetObject().LocalScale().x, s * 0.0055f, 1e-3f);
        EXPECT_NEAR(T().membranaRect->GetObject().LocalScale().y, s * 0.0055f, 1e-3f);
        ASSERT_TRUE(T().hand->SwitchedOn()) << "not a large target";
        EXPECT_EQ(T().CurrentCuadrant(), 3);
        const engine::Vec3 at = T().membranaRect->GetObject().Position();
        const engine::Vec3 hand = T().hand->Position();
        EXPECT_NEAR(hand.x - at.x, 0.5f * s, 1e-2f) << "a target on the left: the hand on its right";
        EXPECT_NEAR(hand.y - at.y, -0.25f * s, 1e-2f);
        Frames(31);
        Touch();
        EXPECT_EQ(Said(), "the star, square");
        EXPECT_NEAR(T().membranaRect->GetObject().LocalScale().x, s * 0.005f, 1e-3f);
        Frames(31);
        Touch();
        ASSERT_FALSE(T().IsInTutorial());
    }
}

TEST_F(TutorialManagerTest, FocusedTargetsGoBackWhereTheyCameFromTheSceneRootIncluded) {
    engine::Object* label = Find("Game/Panel/Label");
    engine::Object* star = World().FindObject("Star");
    const engine::Vec3 labelAt = label->Position();
    engine::Object* focus = &T().FocusCanvasObject->GetObject();
    Window("this label", label, false, true, false, true);
    Window("the star", star, false, true, false, true);
    Window("done", nullptr, false, true);
    T().Show();
    EXPECT_EQ(label->Parent(), focus);
    EXPECT_EQ(focus->Parent(), Find("Game/Panel"));
    Frames(200);
    T().Show();
    WaitFor("the star");
    EXPECT_EQ(label->Parent(), Find("Game/Panel"));
    EXPECT_TRUE(TutorialManager::AlmostEqual(label->Position(), labelAt, 1e-3f));
    EXPECT_EQ(star->Parent(), focus);
    Frames(60);
    T().Show();
    WaitFor("done");
    EXPECT_EQ(star->Parent(), nullptr);
    EXPECT_EQ(star->GetScene(), World().ActiveScene());  // back in its own scene, not kept across loads
    EXPECT_EQ(focus->Parent(), &T().FocusCanvas->GetObject());
}

TEST_F(TutorialManagerTest, TheGameManagerBaseAddsTouchWindows) {
    auto* manager = World().CreateObject("Manager")->AttachComponent<Kestro::GameManager>();
    manager->SetTutorialManager(&T());
    engine::Object* label = Find("Game/Panel/Label");
    manager->AddWindowTutorial("from the game", label);
    manager->Show();
    EXPECT_EQ(Said(), "from the game");
    EXPECT_EQ(T().membranaImage->sprite, "UI/Tutorial/membraneCircle");
    EXPECT_EQ(label->Parent(), &T().FocusCanvasObject->GetObject());
    Frames(31);
    Touch();
    EXPECT_FALSE(T().IsInTutorial());
    EXPECT_EQ(label->Parent(), Find("Game/Panel"));
}

TEST_F(TutorialManagerTest, OneManagerServesTheWholeRun) {
    TutorialManager* first = &T();
    Window("kept", nullptr, false, true);
    ASSERT_TRUE(World().LoadScene("startup"));  // a second start-up scene brings a second manager
    Frames(3);
    EXPECT_EQ(TutorialManager::Instance(), first);
    EXPECT_EQ(first->QueuedWindows(), 1u);
    EXPECT_EQ(engine::Log::ExceptionCount(), 0);
}

}  // namespace
}  // namespace shell_test
