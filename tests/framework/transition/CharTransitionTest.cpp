// The scene transition: the timing of a change against frames, one change at a time, a refused scene,
// pauses, figures, the single live transition and load-time refusals.
#include <string>

#include "engine/ui/Image.h"
#include "framework/transition/CharTransition.h"
#include "tests/framework/transition/ShellFixture.h"

namespace shell_test {
namespace {

using Kestro::UI::CharTransition;

class CharTransitionTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        Write("a", ManagerObject());
        Write("b", ManagerObject() + "," + R"({"name": "OnlyInB"})");
    }
    CharTransition& T() { return *CharTransition::Instance; }
    std::string State() { return std::string(T().Animation()->CurrentStateName()); }
    float FigureScale() { return T().Figure()->GetObject().LocalScale().x; }
    std::string Sprite() { return T().Figure()->sprite; }
};

TEST_F(CharTransitionTest, ASceneChangeClosesLoadsActivatesAtTwoSecondsAndOpens) {
    Boot("a");
    Frames(1);  // the scene's manager opened the (already open) screen
    EXPECT_EQ(State(), "Open");
    engine::Trace::ClearCaptured();

    const int64_t f = Frame();
    T().ActiveSceneIntroTransition("Default", "b");
    EXPECT_EQ(Sprite(), "UI/Transition/Default/transitionFigure");
    EXPECT_TRUE(T().IsChangePending());

    const struct {
        int64_t offset;
        const char* scene;
        const char* state;
    } rows[] = {
        {1, "a", "Closing"},     // the closing animation starts, the load starts in the background
        {48, "a", "Closing"},    // 0.8 s: the figure covers the screen
        {49, "a", "Closed"},
        {119, "a", "Closed"},    // loaded long ago, but held until 2 s have passed
        {120, "b", "Closed"},    // activated at the end of the frame that reaches 2 s
        {121, "b", "Opening"},   // the new scene's manager opens it before its first frame
        {168, "b", "Opening"},
        {169, "b", "Open"},
    };
    for (const auto& row : rows) {
        Frames(static_cast<int>(f + row.offset - Frame()));
        EXPECT_EQ(World().ActiveSceneName(), row.scene) << "frame +" << row.offset;
        EXPECT_EQ(State(), row.state) << "frame +" << row.offset;
        if (row.offset == 48) {
            EXPECT_NEAR(FigureScale(), 2.5f, 1e-3f);
        }
    }
    EXPECT_EQ(FrameOf("trigger Transition init"), f);
    EXPECT_EQ(FrameOf("scene b"), f + 120);
    EXPECT_EQ(FrameOf("trigger Transition final"), f + 121);
    EXPECT_FALSE(T().IsChangePending());
    EXPECT_EQ(Sprite(), "UI/Transition/Default/transitionFigure");  // the opening keeps the closing's figure
}

TEST_F(CharTransitionTest, APauseHoldsTheActivationButTheAnimationPlaysOn) {
    Boot("a");
    Frames(1);
    T().ActiveSceneIntroTransition("Default", "b");
    Frames(10);
    engine::Time::SetTimeScale(0.0f);
    Frames(300);
    EXPECT_EQ(World().ActiveSceneName(), "a");
    EXPECT_EQ(State(), "Closed");  // unscaled time: the figure closed while the game stood still
    engine::Time::SetTimeScale(1.0f);
    Frames(109);
    EXPECT_EQ(World().ActiveSceneName(), "a");
    Frames(1);
    EXPECT_EQ(World().ActiveSceneName(), "b");
}

TEST_F(CharTransitionTest, TheOpeningPlaysWhenTheNewSceneStartsPaused) {
    Boot("a");
    Frames(1);
    T().ActiveSceneIntroTransition("Default", "b");
    Frames(120);
    ASSERT_EQ(World().ActiveSceneName(), "b");
    engine::Time::SetTimeScale(0.0f);  // as a minigame's tutorial panel does in its first frame
    Frames(1);
    EXPECT_EQ(State(), "Opening");
    Frames(48);
    EXPECT_EQ(State(), "Open");
    EXPECT_FALSE(T().Figure()->GetObject().SwitchedOn());
}

TEST_F(CharTransitionTest, ARequestWhileOneIsPendingIsIgnoredAndTheNextOneAfterItWorks) {
    Boot("a");
    Frames(1);
    engine::Trace::ClearCaptured();
    T().ActiveSceneIntroTransition("Default", "b");
    Frames(30);
    T().ActiveSceneIntroTransition("Default", "a");
    EXPECT_TRUE(Logged("a change to \"a\" was asked for while one is under way; ignored"));
    Frames(300);
    EXPECT_EQ(World().ActiveSceneName(), "b");
    EXPECT_EQ(Count(" scene "), 1);
    EXPECT_EQ(State(), "Open");

    T().ActiveSceneIntroTransition("Default", "a");
    Frames(121);
    EXPECT_EQ(World().ActiveSceneName(), "a");
}

TEST_F(CharTransitionTest, ARefusedSceneOpensTheScreenAgain) {
    Boot("a");
    T().ActiveSceneIntroTransition("Default", "0_main_scene");
    Frames(2);
    EXPECT_TRUE(Logged("unknown scene \"0_main_scene\""));
    EXPECT_TRUE(Logged("cannot change to \"0_main_scene\"; opening again"));
    EXPECT_FALSE(T().IsChangePending());
    Frames(200);
    EXPECT_EQ(World().ActiveSceneName(), "a");
    EXPECT_EQ(State(), "Open");
    EXPECT_FALSE(T().Figure()->GetObject().SwitchedOn());
    T().ActiveSceneIntroTransition("Default", "b");  // the transition still serves
    Frames(121);
    EXPECT_EQ(World().ActiveSceneName(), "b");
}

TEST_F(CharTransitionTest, FiguresByName) {
    Boot("a");
    T().ActiveSceneIntroTransitionWithOutChange("Nope");  // no such sprite: no figure
    EXPECT_EQ(Sprite(), "");
    T().ActiveSceneOuttroTransition("Default");
    EXPECT_EQ(Sprite(), "UI/Transition/Default/transitionFigure");
    T().ActiveSceneOuttroTransition("");  // no name: the figure stays
    EXPECT_EQ(Sprite(), "UI/Transition/Default/transitionFigure");
    T().ActiveSceneIntroTransitionWithOutChange("../../etc");
    EXPECT_EQ(Sprite(), "");
    T().SetScene("b");
    T().ActiveTransition("");  // the figure "" is looked up under "UI/Transition//" and not found
    EXPECT_EQ(Sprite(), "");
    Frames(121);
    EXPECT_EQ(World().ActiveSceneName(), "b");
}

TEST_F(CharTransitionTest, WaitingWithoutALoadDoesNothing) {
    Boot("a");
    T().ActiveTransitionWait();
    EXPECT_TRUE(T().CallOperation("ActiveTransitionWait"));
    Frames(5);
    EXPECT_EQ(World().ActiveSceneName(), "a");
    EXPECT_FALSE(T().IsChangePending());
}

TEST_F(CharTransitionTest, TheFirstTransitionServesForTheWholeRun) {
    Boot("a");
    CharTransition* first = CharTransition::Instance;
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(World().LoadScene("startup"));  // a second start-up scene brings a second transition
    Frames(2);
    EXPECT_EQ(CharTransition::Instance, first);
    int transitions = 0;
    for (const auto& root : World().ActiveScene()->Roots()) transitions += root->Name() == "Transition";
    EXPECT_EQ(transitions, 0);  // the copy removed itself; the first lives on among the persistent objects
    first->ActiveSceneIntroTransition("Default", "b");
    Frames(121);
    EXPECT_EQ(World().ActiveSceneName(), "b");
}

TEST_F(CharTransitionTest, AnInstanceClearsItselfWhenDestroyed) {
    Boot("a");
    CharTransition* t = CharTransition::Instance;
    World().Destroy(&t->GetObject());
    Frames(1);
    EXPECT_EQ(CharTransition::Instance, nullptr);
    Frames(2);  // a manager's first frame and its disable skip the missing transition
    EXPECT_TRUE(World().LoadScene("b"));
    Frames(3);
    EXPECT_EQ(World().ActiveSceneName(), "b");
}

TEST_F(CharTransitionTest, ATransitionWithoutItsPartsIsRefusedAtLoad) {
    const std::pair<const char*, const char*> cases[] = {
        {R"({"name": "T", "components": [{"type": "Kestro.UI.CharTransition"}],
             "children": [{"name": "A"}, {"name": "Figure", "components": [{"type": "Image"}]}]})",
         "scenes/bad.json: T: Kestro.UI.CharTransition: needs an Animation"},
        {R"({"name": "T", "components": [{"type": "Animation", "controller": "transition"}, {"type": "Kestro.UI.CharTransition"}],
             "children": [{"name": "Figure", "components": [{"type": "Image"}]}]})",
         "scenes/bad.json: T: Kestro.UI.CharTransition: needs an Image on its second child"},
    };
    for (const auto& [objects, message] : cases) {
        Write("bad", objects);
        EXPECT_FALSE(World().ActivateSceneNow("bad"));
        EXPECT_TRUE(Logged(message)) << message;
    }
}

}  // namespace
}  // namespace shell_test
