// Animation controllers stepped headless: transitions, events in game and unscaled time,
// triggers, curves, and the refusal of bad controller files.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/AnimationSystem.h"
#include "engine/animation/Animation.h"
#include "engine/animation/AnimationControllerLibrary.h"
#include "engine/animation/IAlphaTarget.h"
#include "engine/animation/IColorTarget.h"
#include "engine/animation/IFillTarget.h"
#include "engine/animation/ITextTarget.h"
#include "engine/core/World.h"
#include "engine/render/Sprite.h"
#include "engine/scene/ObjectData.h"
#include "engine/scene/SceneLoader.h"
#include "engine/time/Time.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::Animation;

// Controllers that the tests ask for by name, such as "countdown" or "thief", are found here once
// SetUp has added the directory to the library.
const std::string kControllers = std::string(TARVELO_TEST_DATA) + "/controllers";

// Receives animation events and writes "what@frame".
class AnimProbe : public engine::Component {
public:
    std::vector<std::string> calls;
    // Events in a controller name their operation as text, so these strings must match the ones in
    // its clips. The scene test further down shows what happens otherwise: "thief" is refused on
    // an object where no component has DisableSceneObject.
    static void Describe(engine::TypeBuilder<AnimProbe>& b) {
        b.Operation("SetTextCounter", &AnimProbe::SetTextCounter)
            .Operation("CounterEnded", &AnimProbe::CounterEnded)
            .Operation("Begin", &AnimProbe::Begin)
            .Operation("Tick", &AnimProbe::Tick)
            .Operation("End", &AnimProbe::End)
            .Operation("BreakTube", &AnimProbe::BreakTube)
            .Operation("PlayGroundParticles", &AnimProbe::PlayGroundParticles)
            .Operation("DisableSceneObject", &AnimProbe::DisableSceneObject);
    }
    void SetTextCounter(const std::string& t) { Record("text " + t); }
    void CounterEnded() { Record("ended"); }
    void Begin() { Record("begin"); }
    void Tick() { Record("tick"); }
    void End() { Record("end"); }
    void BreakTube() { Record("break"); }
    void PlayGroundParticles() { Record("particles"); }
    // Switches the object off from inside an event call, while the clip's events are still being
    // called. The thief test relies on this to see that a later event is dropped.
    void DisableSceneObject() {
        Record("disable");
        GetObject().Switch(false);
    }

private:
    // FrameCount runs on through the whole test, also at time scale 0, so the numbers in the
    // expected strings count from the start of the test and not from when the animation was made.
    void Record(const std::string& what) { calls.push_back(what + "@" + std::to_string(engine::Time::FrameCount())); }
};

// Stands in for a sprite, an image or a label.
class Paint : public engine::Component, public engine::IColorTarget, public engine::ITextTarget, public engine::IFillTarget {
public:
    engine::Color color = engine::Color::White();
    std::string text;
    // Counts calls and not changes, so writing the same text again would show.
    int textWrites = 0;
    // Starts outside 0 to 1, so a fill that was not written can be told from one written as 0.
    float fill = -1.0f;
    engine::Color AnimatedColor() const override { return color; }
    void SetAnimatedColor(engine::Color c) override { color = c; }
    void SetAnimatedText(std::string_view t) override {
        text = std::string(t);
        ++textWrites;
    }
    void SetAnimatedFill(float amount) override { fill = amount; }
};

// Stands in for a panel that fades as a whole.
class Group : public engine::Component, public engine::IAlphaTarget {
public:
    float alpha = 1.0f;
    void SetAnimatedAlpha(float a) override { alpha = a; }
};

class AnimationTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::AnimationControllerLibrary::AddSearchDirectory(kControllers);
    }
    // The library is reached through static calls, so without this the directory would stay
    // registered for later tests in the same process.
    void TearDown() override {
        engine::AnimationControllerLibrary::RemoveSearchDirectory(kControllers);
        EngineTest::TearDown();
    }
    // Puts a probe beside the animation, which Calls depends on. The check is an EXPECT because
    // gtest's ASSERT macros cannot be used in a function that returns a value; the log is read
    // only when the check fails.
    Animation* Animated(const std::string& name, const std::string& controller, bool unscaled = false) {
        engine::Object* o = World().CreateObject(name);
        o->AttachComponent<AnimProbe>();
        auto* a = o->AttachComponent<Animation>();
        a->realTime = unscaled;
        EXPECT_TRUE(a->SetController(controller)) << engine::Log::Captured().back();
        return a;
    }
    // Returned by reference, so that a test can clear the list as well as read it. The animation's
    // object must carry an AnimProbe, as those made by Animated do.
    static std::vector<std::string>& Calls(Animation* a) { return a->FindComponent<AnimProbe>()->calls; }
    // The fixed path is what the expected messages of refused controllers start with. A refusal
    // gives null and leaves the reason in `error`.
    static std::shared_ptr<const engine::AnimationController> Parse(const std::string& text, std::string& error) {
        return engine::AnimationController::Parse("t", "controllers/t.json", text, error);
    }
};

using Strings = std::vector<std::string>;

TEST_F(AnimationTest, GameTimeControllersStandStillAtTimeScaleZeroWhileUnscaledOnesRun) {
    Animation* game = Animated("Counter", "countdown");
    Animation* menu = Animated("PauseMenu", "countdown", true);
    engine::Time::SetTimeScale(0.0f);
    game->SetTrigger("start");
    menu->SetTrigger("start");
    // A frame is 1/60 s of unscaled time. Frame 1 both takes the transition and plays its first
    // step, so the event at 0 s comes on frame 1 and the one at 1 s on frame 60, not 61.
    Frames(200);
    EXPECT_EQ(Calls(menu), (Strings{"text 3@1", "text 2@60", "text 1@120", "ended@180"}));
    EXPECT_TRUE(menu->IsInState("Done"));
    EXPECT_TRUE(Calls(game).empty());
    EXPECT_TRUE(game->IsInState("Idle")) << "no transition while paused";
    EXPECT_TRUE(game->IsTriggerSet("start"));

    // The trigger set during the pause is still waiting, so frame 201, the first with game time,
    // takes it. The rest follows as for the menu: 201 + 59 = 260, then 320 and 380.
    engine::Time::SetTimeScale(1.0f);
    Frames(200);
    EXPECT_EQ(Calls(game), (Strings{"text 3@201", "text 2@260", "text 1@320", "ended@380"}));
    EXPECT_TRUE(game->IsInState("Done"));
    EXPECT_EQ(Calls(menu).size(), 4u) << "a clip that does not loop calls its events once";
}

TEST_F(AnimationTest, ADefeatedThiefIgnoresBreakAndItsEventsStopWhenItSwitchesItselfOff) {
    Animation* thief = Animated("Thief", "thief");
    thief->SetTrigger("show");
    Frames(1);
    EXPECT_TRUE(thief->IsInState("Show"));
    EXPECT_FALSE(thief->IsTriggerSet("show")) << "the transition consumed it";

    // Both parameters are set between two frames, so frame 2 sees the defeat and the break
    // together and has to choose Defeated.
    thief->SetBool("defeated", true);
    thief->SetTrigger("break");
    Frames(1);
    EXPECT_TRUE(thief->IsInState("Defeated"));
    // Defeated is entered on frame 2, so disable@31 falls on its 30th frame, 0.5 s in. The frames
    // up to 62 give the later event time to show up if it were still called.
    Frames(60);
    EXPECT_EQ(Calls(thief), (Strings{"disable@31"}))
        << "no break, and the event after the one that switched the object off is not called";
    EXPECT_FALSE(thief->GetObject().SwitchedOn());
    // The leading number is the frame count when the trigger was set: 0 before the first frame, 1
    // after it.
    EXPECT_TRUE(Traced("0 trigger Thief show"));
    EXPECT_TRUE(Traced("1 trigger Thief break"));

    // Back from the pool: default state and parameters, the old trigger gone.
    Calls(thief).clear();
    // The reset happens in the call itself: the three checks below hold before another frame has
    // run.
    thief->GetObject().Switch(true);
    EXPECT_TRUE(thief->IsInState("Hidden"));
    EXPECT_FALSE(thief->GetBool("defeated"));
    EXPECT_FALSE(thief->IsTriggerSet("break"));
    thief->SetTrigger("show");
    Frames(20);
    EXPECT_TRUE(thief->IsInState("Idle"));
    thief->SetTrigger("break");
    // The clock stands at 82, so the break is taken on frame 83: break@94 is that state's 12th
    // frame (0.2 s) and disable@112 its 30th (0.5 s).
    Frames(40);
    EXPECT_EQ(Calls(thief), (Strings{"break@94", "disable@112"}));
}

TEST_F(AnimationTest, TriggersWaitForATransitionThatConsumesThem) {
    std::string error;
    // An exit time counts in lengths of the clip: 1 is 0.5 s here, or 30 frames. Leaving A takes
    // both that and the trigger, so A still holds after 30 frames and B comes on the 31st.
    auto controller = Parse(R"({
        "parameters": [ {"name": "go", "type": "trigger"}, {"name": "peek", "type": "trigger"} ],
        "states": [ {"name": "A", "clip": "a"}, {"name": "B"}, {"name": "C"} ],
        "transitions": [
          {"from": "A", "to": "B", "conditions": [ {"parameter": "go"} ], "exitTime": 1},
          {"from": "B", "to": "C", "conditions": [ {"parameter": "peek"} ], "consume": false} ],
        "clips": [ {"name": "a", "length": 0.5} ] })",
                            error);
    ASSERT_TRUE(controller) << error;
    Animation* a = Animated("A", "ticker");
    // Replaces the ticker controller that Animated set. The parsed controller is const and shared
    // with the second animation below; the current state and the triggers belong to each
    // animation, so that one starts in A although this one has reached C.
    a->SetController(controller);
    a->SetTrigger("go");
    Frames(30);
    EXPECT_TRUE(a->IsInState("A")) << "the exit time has not come";
    EXPECT_TRUE(a->IsTriggerSet("go"));
    Frames(1);
    EXPECT_TRUE(a->IsInState("B"));
    EXPECT_FALSE(a->IsTriggerSet("go"));
    a->SetTrigger("peek");
    Frames(1);
    EXPECT_TRUE(a->IsInState("C"));
    EXPECT_TRUE(a->IsTriggerSet("peek")) << "a transition with consume false leaves it set";

    Animation* b = Animated("B", "ticker");
    b->SetController(controller);
    b->SetTrigger("go");
    b->ResetTrigger("go");
    // 40 frames are more than the 31 that took the first animation out of A, so this one would
    // have moved too had its trigger still been set.
    Frames(40);
    EXPECT_TRUE(b->IsInState("A"));
}

TEST_F(AnimationTest, ConditionsCompareParameters) {
    // Rows come in pairs, one that moves and one that does not. The comparisons are strict:
    // greater 2 takes 3 but not 2, less 0 takes -1 but not 0. Values that a row's condition does
    // not name are 0 or false.
    const struct {
        const char* condition;
        int n;
        bool b;
        bool trigger;
        bool moves;
    } cases[] = {
        {R"({"parameter": "n", "greater": 2})", 3, false, false, true},
        {R"({"parameter": "n", "greater": 2})", 2, false, false, false},
        {R"({"parameter": "n", "less": 0})", -1, false, false, true},
        {R"({"parameter": "n", "less": 0})", 0, false, false, false},
        {R"({"parameter": "n", "equals": 5})", 5, false, false, true},
        {R"({"parameter": "n", "equals": 5})", 4, false, false, false},
        {R"({"parameter": "n", "notEquals": 5})", 4, false, false, true},
        {R"({"parameter": "n", "notEquals": 5})", 5, false, false, false},
        {R"({"parameter": "b", "equals": false})", 0, false, false, true},
        {R"({"parameter": "b", "equals": false})", 0, true, false, false},
        {R"({"parameter": "t"})", 0, false, true, true},
        {R"({"parameter": "t"})", 0, false, false, false},
    };
    int row = 0;
    for (const auto& c : cases) {
        std::string error;
        auto controller = Parse(std::string(R"({
            "parameters": [ {"name": "n", "type": "int", "default": 7}, {"name": "b", "type": "bool", "default": true},
                            {"name": "t", "type": "trigger"} ],
            "states": [ {"name": "A"}, {"name": "B"} ],
            "transitions": [ {"from": "A", "to": "B", "conditions": [ )") +
                                    c.condition + "]} ] }",
                                error);
        ASSERT_TRUE(controller) << error;
        Animation* a = Animated("Row" + std::to_string(row++), "ticker");
        a->SetController(controller);
        // The defaults have to show before anything is set; the row's own values then replace
        // both.
        EXPECT_EQ(a->GetInteger("n"), 7);
        EXPECT_TRUE(a->GetBool("b"));
        a->SetInteger("n", c.n);
        a->SetBool("b", c.b);
        if (c.trigger) a->SetTrigger("t");
        // One frame is enough for a transition without an exit time. Animations of earlier rows
        // are still in the world, but only this row's is looked at.
        Frames(1);
        EXPECT_EQ(a->IsInState("B"), c.moves) << c.condition << " with n " << c.n << ", b " << c.b;
    }
    EXPECT_EQ(engine::Log::ErrorCount(), 0);
}

TEST_F(AnimationTest, EventsAreCalledOnceEachTimeTheirTimeIsCrossed) {
    Animation* spin = Animated("Spin", "ticker");
    // The ticker's clip lasts 0.5 s, or 30 frames, with its events at 0, 0.25 and 0.5 s: hence
    // tick on frame 15 and the wrap on 30.
    Frames(60);
    EXPECT_EQ(Calls(spin), (Strings{"begin@1", "tick@15", "end@30", "begin@30", "tick@45", "end@60", "begin@60"}))
        << "a loop's end and the next loop's start are both crossed at the wrap";

    Animation* fast = Animated("Fast", "ticker");
    fast->speed = 60.0f;  // one second a frame: the half-second clip loops twice in each
    // Frame 61 runs from 0 to 1 s and crosses begin, tick, end, begin, tick, end, begin. The next
    // two frames each start with a tick and cross two of each, so begin comes 3 + 2 + 2 = 7 times.
    Frames(3);
    auto count = [&](const std::string& what) {
        // The "@" belongs to the prefix, so the whole event name has to match, whatever the frame.
        return std::count_if(Calls(fast).begin(), Calls(fast).end(),
                             [&](const std::string& c) { return c.rfind(what + "@", 0) == 0; });
    };
    EXPECT_EQ(count("tick"), 6);
    EXPECT_EQ(count("end"), 6);
    EXPECT_EQ(count("begin"), 7) << "the first frame starts at 0 and ends on the start of a third pass";
    EXPECT_EQ(Calls(fast).front(), "begin@61");
    EXPECT_EQ(Calls(fast).back(), "begin@63");

    Animation* once = Animated("Once", "ticker");
    // Set before the first frame, so frame 64 leaves the default state at once; the single
    // begin@64 shows that the default state's clip called nothing first.
    once->SetBool("once", true);
    Frames(100);
    EXPECT_EQ(Calls(once), (Strings{"begin@64", "tick@78", "end@93"}));
    EXPECT_TRUE(once->IsInState("Once"));
    // 100 frames are 1.67 s, or 3.33 lengths of the 0.5 s clip.
    EXPECT_GT(once->NormalizedTime(), 3.0) << "the state plays on past its clip";
}

TEST_F(AnimationTest, AControllerOnAnInactiveObjectStandsStillAndStartsOverWhenActivated) {
    Animation* a = Animated("Spin", "ticker");
    Frames(20);
    ASSERT_EQ(Calls(a), (Strings{"begin@1", "tick@15"}));
    a->GetObject().Switch(false);
    Frames(100);
    EXPECT_EQ(Calls(a).size(), 2u);
    // Switching the object off takes its animation out of the system's count, and does not merely
    // stop its clock.
    EXPECT_EQ(engine::Engine::Current()->Find<engine::AnimationSystem>()->AnimationCount(), 0u);
    a->GetObject().Switch(true);
    // These are frames 121 to 135. Had the clip gone on from its 20th frame, an end@130 would be
    // in the list; instead begin and tick come as they did on frames 1 and 15.
    Frames(15);
    EXPECT_EQ(Calls(a), (Strings{"begin@1", "tick@15", "begin@121", "tick@135"}))
        << "it starts its default state from the beginning";

    auto* off = Animated("Off", "ticker");
    // Here the component is disabled while its object stays on. It happens before the first frame,
    // so not even begin is called.
    off->SetEnabled(false);
    Frames(30);
    EXPECT_TRUE(Calls(off).empty());
}

TEST_F(AnimationTest, CurvesDriveTransformsActivityAndTheTargetInterfaces) {
    engine::Object* root = World().CreateObject("Root");
    engine::Object* body = World().CreateObject("Body", root);
    // Two levels below the object that carries the animation, so its curve has to find it through
    // Body.
    engine::Object* flag = World().CreateObject("Flag", body);
    engine::Object* panel = World().CreateObject("Panel", root);
    engine::Object* label = World().CreateObject("Label", root);
    auto* bodyPaint = body->AttachComponent<Paint>();
    auto* group = panel->AttachComponent<Group>();
    panel->AttachComponent<Paint>();  // an alpha target is preferred to a colour
    auto* labelPaint = label->AttachComponent<Paint>();
    auto* animator = root->AttachComponent<Animation>();
    ASSERT_TRUE(animator->SetController("curves"));

    Frames(15);  // a quarter of the clip
    // The clip lasts 1 s, or 60 frames, and is read here at 0.25 s. Body's x runs from 0 to 2,
    // which gives 0.5 now, 1 at the half and 2 at the end.
    EXPECT_NEAR(body->LocalPosition().x, 0.5f, 1e-4f);
    EXPECT_NEAR(root->LocalAngles().z, 22.5f, 1e-3f);
    EXPECT_FLOAT_EQ(body->LocalScale().y, 1.0f);
    EXPECT_FALSE(flag->SwitchedOn());
    EXPECT_NEAR(bodyPaint->color.r, 0.75f, 1e-4f);
    EXPECT_NEAR(bodyPaint->color.a, 0.875f, 1e-4f) << "alpha without an alpha target sets the colour's";
    EXPECT_NEAR(group->alpha, 0.75f, 1e-4f);
    // The panel's Paint keeps its alpha of 1: the curve's 0.75 went to the Group alone.
    EXPECT_FLOAT_EQ(panel->FindComponent<Paint>()->color.a, 1.0f);
    EXPECT_EQ(labelPaint->text, "a");
    EXPECT_NEAR(labelPaint->fill, 0.25f, 1e-4f);

    Frames(15);
    EXPECT_NEAR(body->LocalPosition().x, 1.0f, 1e-4f);
    EXPECT_FLOAT_EQ(body->LocalScale().y, 3.0f);
    EXPECT_TRUE(flag->SwitchedOn());
    EXPECT_EQ(labelPaint->text, "b");
    // 30 frames have run by now, so writing the text on each of them would have counted 30.
    EXPECT_EQ(labelPaint->textWrites, 2) << "a text is written when the curve reaches a new key";

    // This makes 70 frames, 10 past the clip's end; the values below are those of its last keys,
    // not of a second pass.
    Frames(40);
    EXPECT_FLOAT_EQ(body->LocalPosition().x, 2.0f);
    EXPECT_FLOAT_EQ(bodyPaint->color.r, 0.0f);
    EXPECT_FLOAT_EQ(group->alpha, 0.0f);
    // Moved by hand once the clip is over: writing the pose again would put x back to 2.
    body->SetLocalPosition({5, 0, 0});
    Frames(5);
    EXPECT_FLOAT_EQ(body->LocalPosition().x, 5.0f) << "a finished clip holds its pose without writing it again";
    EXPECT_EQ(engine::Log::ErrorCount(), 0);
}

TEST_F(AnimationTest, ColourAndAlphaCurvesTintASprite) {
    std::string error;
    auto controller = Parse(R"({"states": [{"name": "Flash", "clip": "flash", "loop": true}],
      "clips": [{"name": "flash", "length": 0.5, "curves": [
        {"path": "Body", "property": "color.g", "keys": [[0, 1], [0.5, 0]]},
        {"path": "Body", "property": "alpha", "keys": [[0, 1], [0.5, 0.5]]}]}]})",
                            error);
    ASSERT_NE(controller, nullptr) << error;
    engine::Object* root = World().CreateObject("Root");
    auto* sprite = World().CreateObject("Body", root)->AttachComponent<engine::Sprite>();
    // Red starts at 0.2 and no curve drives it, so a curve that wrote a whole colour instead of
    // one channel would show there.
    sprite->color = {0.2f, 1.0f, 1.0f, 1.0f};
    root->AttachComponent<Animation>()->SetController(controller);

    Frames(15);  // half the clip
    // 15 frames are 0.25 s of the 0.5 s clip: green is halfway from 1 to 0, alpha halfway from 1
    // to 0.5, which is 0.75. The loop does not wrap before frame 30.
    EXPECT_NEAR(sprite->color.g, 0.5f, 1e-4f);
    EXPECT_NEAR(sprite->color.a, 0.75f, 1e-4f);
    EXPECT_FLOAT_EQ(sprite->color.r, 0.2f) << "a curve changes its own channel only";
    EXPECT_EQ(engine::Log::ErrorCount(), 0);
}

TEST_F(AnimationTest, BadControllerFilesAreRefusedNamingTheFileAndThePart) {
    // A sound part without its outer braces, so that a case can join one faulty part to it.
    const std::string states = R"("states": [ {"name": "A"}, {"name": "B"} ])";
    // The first text breaks JSON itself, with a doubled comma on its second line, hence ":2:". The
    // others are well-formed JSON and are refused for what they say; the message names the part,
    // counting from 0, so "key 1" is the second key.
    const struct {
        std::string text;
        const char* message;
    } cases[] = {
        {"{\"states\": [\n  {\"name\": \"A\",,}\n]}", "controllers/t.json:2:"},
        {"{" + states + R"(, "transitions": [ {"from": "A", "to": "B", "conditions": [ {"parameter": "nope"} ]} ]})",
         "controllers/t.json: transition 0 (A -> B): no parameter \"nope\""},
        {"{" + states + R"(, "transitions": [ {"from": "A", "to": "Z", "exitTime": 1} ]})",
         "controllers/t.json: transition 0 (A -> Z): no state \"Z\""},
        {"{" + states + R"(, "defaultState": "Q"})", "controllers/t.json: defaultState: no state \"Q\""},
        {"{" + states + R"(, "transitions": [ {"from": "A", "to": "B"} ]})",
         "controllers/t.json: transition 0 (A -> B): needs conditions or an exit time"},
        {R"({"states": [ {"name": "A", "clip": "missing"} ]})", "controllers/t.json: state \"A\": no clip \"missing\""},
        {R"({"states": [ {"name": "A"} ], "clips": [ {"name": "c", "length": 1, "events": [ {"time": 0.5} ]} ]})",
         "controllers/t.json: clip \"c\": event 0: an event needs an operation"},
        {R"({"states": [ {"name": "A"} ], "clips": [ {"name": "c", "length": 1, "curves": [
            {"property": "position.w", "keys": [[0, 1]]} ]} ]})",
         "controllers/t.json: clip \"c\": curve 0: unknown property \"position.w\""},
        {R"({"states": [ {"name": "A"} ], "clips": [ {"name": "c", "length": 1, "curves": [
            {"property": "active", "keys": [[0, 1]]} ]} ]})",
         "controllers/t.json: clip \"c\": curve 0: unknown property \"active\" (now \"on\")"},
        {R"({"states": [ {"name": "A"} ], "clips": [ {"name": "c", "length": 1, "curves": [
            {"property": "fill", "keys": [[0.5, 1], [0.2, 0]]} ]} ]})",
         "controllers/t.json: clip \"c\": curve 0: key 1: keys must be in time order"},
        {R"({"states": [ {"name": "A"} ], "clips": [ {"name": "c", "length": 0} ]})",
         "controllers/t.json: clip \"c\": length: must be above 0 seconds"},
        {R"({"parameters": [ {"name": "t", "type": "trigger"} ], )" + states +
             R"(, "transitions": [ {"from": "A", "to": "B", "conditions": [ {"parameter": "t", "equals": 1} ]} ]})",
         "parameter \"t\": a trigger condition takes no operator"},
        {R"({"parameters": [ {"name": "b", "type": "bool"} ], )" + states +
             R"(, "transitions": [ {"from": "A", "to": "B", "conditions": [ {"parameter": "b", "greater": 0} ]} ]})",
         "parameter \"b\": a bool condition is {\"equals\": true or false}"},
        {R"({"states": [ {"name": "A", "speeed": 2} ]})", "controllers/t.json: state 0: unknown key \"speeed\""},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_EQ(Parse(c.text, error), nullptr) << c.message;
        // The message needs only to contain the expected words, so a row can leave out the start
        // or the end of it.
        EXPECT_NE(error.find(c.message), std::string::npos) << "expected: " << c.message << "\nfound: " << error;
    }
}

TEST_F(AnimationTest, ASceneNamingABadControllerOrAnEventWithoutReceiverIsRefused) {
    // A scene can be refused at two steps, reading its text and building its objects. False covers
    // both, with the reason in `error`.
    auto load = [&](const std::string& components, std::string& error) {
        const std::string text = R"({"objects": [ {"name": "Thief", "components": [ )" + components + "]} ]}";
        std::unique_ptr<engine::SceneData> data = engine::SceneLoader::ParseScene("s", "scenes/s.json", text, error);
        if (!data) return false;
        std::vector<const engine::ObjectData*> roots;
        // These pointers lead into data->roots, so the loop must take references, not copies that
        // end with each pass, and `data` has to live until BuildDormant returns.
        for (const auto& r : data->roots) roots.push_back(&r);
        return engine::SceneLoader::BuildDormant(World(), data->file, roots, data->built, error);
    };
    // A fault in a controller is reported with the scene, object and field in front of the
    // controller's own message. "../controllers/thief" is refused for the form of its name,
    // although a thief controller exists.
    const struct {
        std::string components;
        const char* message;
    } cases[] = {
        {R"({"type": "Animation", "controller": "nowhere"})",
         "scenes/s.json: Thief: Animation.controller: controllers/nowhere.json: no animation controller \"nowhere\""},
        {R"({"type": "Animation", "controller": "broken"})",
         "scenes/s.json: Thief: Animation.controller: controllers/broken.json: transition 0 (Hidden -> Show): no parameter "
         "\"shwo\""},
        {R"({"type": "Animation", "controller": "../controllers/thief"})", "is not a controller name"},
        {R"({"type": "Animation", "controller": "thief"})",
         "scenes/s.json: Thief: Animation.controller: controllers/thief.json: clip \"defeated\": event \"DisableSceneObject\": "
         "no component of this object has that operation"},
        {R"({"type": "Test.AnimProbe"}, {"type": "Animation", "controller": "thief", "speed": -1})",
         "scenes/s.json: Thief: Animation.speed: must be 0 or more"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(load(c.components, error)) << c.components;
        EXPECT_NE(error.find(c.message), std::string::npos) << "expected: " << c.message << "\nfound: " << error;
    }
    // The thief controller refused above for want of a receiver loads here, because the probe on
    // the same object has the operations its events name.
    std::string error;
    EXPECT_TRUE(load(R"({"type": "Test.AnimProbe"},
                        {"type": "Animation", "controller": "thief", "realTime": true, "speed": 2})",
                     error))
        << error;
}

}  // namespace

// Gives the probe the type name by which the scene texts above ask for it. Paint and Group go
// without one, since the tests attach them by their C++ type.
ENGINE_REGISTER_COMPONENT(AnimProbe, "Test.AnimProbe");
