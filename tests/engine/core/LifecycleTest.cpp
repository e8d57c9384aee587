// Lifecycle order of components: creation, enable, first frame, per frame, disable, destruction.
#include <string>
#include <vector>

#include "engine/core/Registry.h"
#include "engine/core/World.h"
#include "engine/time/Time.h"
#include "tests/support/EngineFixture.h"

namespace {

// Records component callbacks as text and compares the whole sequence, so a missing, extra or
// misplaced call fails a test. Recorder components append to this one list, Frames advances the
// world, and the number after @ is the frame count at the time of the call. The fixture empties
// the list before a test, and some tests clear it again to drop the setup events. Later tests
// cover poses, lookups and which registered types get a per-frame step.
std::vector<std::string> gEvents;

// Set this before attaching a Recorder. The label is copied during construction because OnCreate
// and OnEnable can run inside AttachComponent, before the caller has a pointer through which to
// set it.
std::string gNextLabel = "r";

class Recorder : public engine::Component {
public:
    std::string label = gNextLabel;
    bool deactivateOnEnable = false;
    bool throwOnUpdate = false;

protected:
    void OnCreate() override { gEvents.push_back(label + ".create"); }
    void OnEnable() override {
        gEvents.push_back(label + ".enable");
        // Switches the object off while its activation is still under way, the re-entrant case
        // that DeactivatingInsideEnableStopsCleanly checks.
        if (deactivateOnEnable) GetObject().Switch(false);
    }
    void OnFirstFrame() override { gEvents.push_back(label + ".first@" + std::to_string(engine::Time::FrameCount())); }
    void OnUpdate() override {
        gEvents.push_back(label + ".update@" + std::to_string(engine::Time::FrameCount()));
        // Thrown after the event is recorded, so a throwing step still shows up in gEvents.
        if (throwOnUpdate) throw std::runtime_error("boom");
    }
    void OnDisable() override { gEvents.push_back(label + ".disable"); }
    void OnDestroy() override { gEvents.push_back(label + ".destroy"); }
};

// Activates another object from its per-frame step, to check when that object's first frame comes.
class Activator : public engine::Component {
public:
    engine::Ref<engine::Object> target;
    int atFrame = 2;

protected:
    void OnUpdate() override {
        if (engine::Time::FrameCount() == atFrame && target) {
            target->Switch(true);
            gEvents.push_back("activated@" + std::to_string(engine::Time::FrameCount()));
        }
    }
};

class LifecycleTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        gEvents.clear();
    }
    // Switches the object before attaching the component. With active false, nothing is recorded
    // until the object is first switched on; with true, create and enable are already recorded on
    // return.
    Recorder* Make(const std::string& label, bool active = true) {
        engine::Object* o = World().CreateObject(label);
        o->Switch(active);
        gNextLabel = label;
        return o->AttachComponent<Recorder>();
    }
};

using Events = std::vector<std::string>;

TEST_F(LifecycleTest, AddedAtRunTimeCreatesAndEnablesBeforeReturning) {
    Make("a");
    EXPECT_EQ(gEvents, (Events{"a.create", "a.enable"}));
    Frames(2);
    EXPECT_EQ(gEvents, (Events{"a.create", "a.enable", "a.first@1", "a.update@1", "a.update@2"}));
}

TEST_F(LifecycleTest, CreatedInactiveWaitsForItsFirstActivation) {
    Recorder* r = Make("a", false);
    // Added while active (at creation), then deactivated: created, enabled, disabled.
    gEvents.clear();
    engine::Object* o = World().CreateObject("b");
    o->Switch(false);
    gNextLabel = "b";
    o->AttachComponent<Recorder>();
    EXPECT_TRUE(gEvents.empty());
    Frames(1);
    EXPECT_TRUE(gEvents.empty());
    o->Switch(true);
    EXPECT_EQ(gEvents, (Events{"b.create", "b.enable"}));
    (void)r;
}

TEST_F(LifecycleTest, ActivatedMidFrameGetsItsFirstFrameNextFrame) {
    engine::Object* target = World().CreateObject("t");
    target->Switch(false);
    gNextLabel = "t";
    target->AttachComponent<Recorder>();
    auto* act = World().CreateObject("act")->AttachComponent<Activator>();
    act->target = target;
    Frames(3);
    // The activation happens inside frame 2's update. Create and enable run within the Switch
    // call, hence before "activated@2", while the first frame and first update both wait for frame
    // 3.
    EXPECT_EQ(gEvents, (Events{"t.create", "t.enable", "activated@2", "t.first@3", "t.update@3"}));
}

TEST_F(LifecycleTest, FirstFrameRunsOnceAcrossReactivation) {
    Recorder* r = Make("a");
    Frames(1);
    r->GetObject().Switch(false);
    r->GetObject().Switch(true);
    Frames(1);
    // Switching off and on between frames repeats disable and enable only; create and first do not
    // come again.
    EXPECT_EQ(gEvents, (Events{"a.create", "a.enable", "a.first@1", "a.update@1", "a.disable", "a.enable", "a.update@2"}));
}

TEST_F(LifecycleTest, DeactivatingInsideEnableStopsCleanly) {
    engine::Object* o = World().CreateObject("a");
    o->Switch(false);
    gNextLabel = "a";
    auto* r = o->AttachComponent<Recorder>();
    // Can be set after attaching only because the object is off, so OnEnable has not run yet.
    r->deactivateOnEnable = true;
    o->Switch(true);
    Frames(2);
    EXPECT_FALSE(o->IsOn());
    EXPECT_EQ(gEvents, (Events{"a.create", "a.enable", "a.disable"}));
}

TEST_F(LifecycleTest, DestroyIsDeferredToTheEndOfTheFrameAndTwiceIsHarmless) {
    Recorder* r = Make("a");
    // Taken before the destruction, because a Ref reads as false once its target is gone, whereas
    // a raw pointer could not be tested.
    engine::Ref<engine::Object> ref(&r->GetObject());
    World().Destroy(&r->GetObject());
    World().Destroy(&r->GetObject());
    EXPECT_TRUE(ref);  // still there until the end of the frame
    Frames(1);
    EXPECT_FALSE(ref);
    // The object still gets its first frame and update in the frame that destroys it, and the
    // second Destroy adds no second disable or destroy.
    EXPECT_EQ(gEvents, (Events{"a.create", "a.enable", "a.first@1", "a.update@1", "a.disable", "a.destroy"}));
}

TEST_F(LifecycleTest, DestroyingAComponentRunsItsDisableFirst) {
    Recorder* r = Make("a");
    engine::Ref<Recorder> ref(r);
    World().Destroy(r);
    Frames(1);
    EXPECT_FALSE(ref);
    EXPECT_EQ(gEvents, (Events{"a.create", "a.enable", "a.first@1", "a.update@1", "a.disable", "a.destroy"}));
}

// Destroys another object from its own destruction step: destruction that queues destruction.
class Chain : public engine::Component {
public:
    engine::Ref<engine::Object> next;

protected:
    void OnDestroy() override {
        if (engine::Object* n = next.get()) engine::World::Current().Destroy(n);
    }
};

TEST_F(LifecycleTest, TheEndOfFrameDestructionKeepsItsRoom) {
    // Measured before any destruction, then compared after each round: a queue that grew, or gave
    // up its storage when emptied, would report another capacity.
    const size_t room = World().DestroyQueueCapacity();
    ASSERT_GE(room, 16u);
    for (int frame = 0; frame < 3; ++frame) {
        SCOPED_TRACE(frame);
        // Objects, a component alone, and an object whose destruction destroys the next one.
        std::vector<engine::Ref<engine::Object>> gone;
        for (int i = 0; i < 4; ++i) gone.emplace_back(World().CreateObject("o" + std::to_string(i)));
        Recorder* lone = Make("lone");
        auto* first = World().CreateObject("first")->AttachComponent<Chain>();
        first->next = World().CreateObject("second");
        gone.emplace_back(&first->GetObject());
        gone.emplace_back(first->next.get());
        // Stops before the last two entries, "first" and "second". The first is destroyed
        // separately below, and the second only through Chain::OnDestroy, so it must be queued and
        // gone within the same end of frame.
        for (size_t i = 0; i + 2 < gone.size(); ++i) World().Destroy(gone[i].get());
        World().Destroy(lone);
        World().Destroy(&first->GetObject());
        Frames(1);
        for (const auto& g : gone) EXPECT_FALSE(g);
        EXPECT_EQ(World().DestroyQueueCapacity(), room);
    }
}

TEST_F(LifecycleTest, ParentDeactivationReachesChildrenAndPerFrameOrderIsCreationOrder) {
    engine::Object* parent = World().CreateObject("p");
    Recorder* c1 = Make("c1");
    Recorder* c2 = Make("c2");
    c1->GetObject().SetParent(parent);
    c2->GetObject().SetParent(parent);
    gEvents.clear();
    Frames(1);
    // All first-frame steps run before any update, rather than each component doing both in turn.
    EXPECT_EQ(gEvents, (Events{"c1.first@1", "c2.first@1", "c1.update@1", "c2.update@1"}));
    gEvents.clear();
    parent->Switch(false);
    EXPECT_FALSE(c1->GetObject().IsOn());
    // IsOn takes the parents into account, while SwitchedOn is the object's own flag, which
    // switching the parent leaves alone.
    EXPECT_TRUE(c1->GetObject().SwitchedOn());
    Frames(1);
    EXPECT_EQ(gEvents, (Events{"c1.disable", "c2.disable"}));
}

TEST_F(LifecycleTest, AnExceptionInAStepIsLoggedAndTheGameGoesOn) {
    Recorder* r = Make("a");
    r->throwOnUpdate = true;
    Frames(3);
    EXPECT_EQ(engine::Log::ExceptionCount(), 3);
    EXPECT_TRUE(Logged("exception in a"));
    EXPECT_TRUE(Logged("OnUpdate: boom"));
}

TEST_F(LifecycleTest, AStepAfterOneThatThrowsStillRunsThatFrame) {
    Make("a")->throwOnUpdate = true;
    Make("b");
    Recorder* c = Make("c");
    c->throwOnUpdate = true;
    gEvents.clear();
    Frames(2);
    // The throw from a must not cost b or c their update, in this frame or the next.
    EXPECT_EQ(gEvents, (Events{"a.first@1", "b.first@1", "c.first@1", "a.update@1", "b.update@1", "c.update@1", "a.update@2",
                               "b.update@2", "c.update@2"}));
    // Two throwing components over two frames: 2 * 2 = 4.
    EXPECT_EQ(engine::Log::ExceptionCount(), 4);
    EXPECT_TRUE(Logged("exception in c Test.Recorder.OnUpdate: boom"));
}

TEST_F(LifecycleTest, ReparentingKeepsTheWorldPose) {
    engine::Object* parent = World().CreateObject("p");
    parent->SetPosition({2, 3, 0});
    parent->SetLocalAngles({0, 0, 90});
    parent->SetLocalScale({2, 2, 1});
    engine::Object* child = World().CreateObject("c");
    child->SetPosition({1, 1, 0});
    // Passing true keeps the world pose, so the local values must change: under a parent scaled by
    // 2, the local scale has to become 0.5 for the world scale to stay 1, and the local angle has
    // to cancel the parent's 90 degrees.
    child->SetParent(parent, true);
    const engine::Vec3 p = child->Position();
    EXPECT_NEAR(p.x, 1.0f, 1e-5);
    EXPECT_NEAR(p.y, 1.0f, 1e-5);
    EXPECT_NEAR(child->LossyScale().x, 1.0f, 1e-5);
    EXPECT_NEAR(child->Angles().z, 0.0f, 1e-3);
    EXPECT_EQ(parent->Find("c"), child);
    EXPECT_EQ(World().FindPath("p/c"), child);
}

TEST_F(LifecycleTest, FindObjectReturnsTheFirstActiveMatchAndFindChildSeesInactive) {
    engine::Object* a = World().CreateObject("x");
    engine::Object* b = World().CreateObject("x");
    a->Switch(false);
    // The first "x" was created earlier but is off, so the search passes over it.
    EXPECT_EQ(World().FindObject("x"), b);
    engine::Object* parent = World().CreateObject("p");
    engine::Object* hidden = World().CreateObject("h", parent);
    hidden->Switch(false);
    EXPECT_EQ(parent->Find("h"), hidden);
    EXPECT_EQ(World().FindObject("h"), nullptr);
}

TEST_F(LifecycleTest, ComponentLookupIncludesInactiveDescendantsWhenAsked) {
    engine::Object* parent = World().CreateObject("p");
    Recorder* r = Make("c", false);
    r->GetObject().SetParent(parent);
    // The parent itself is on; it is the child's own switch that hides the Recorder unless
    // inactive objects are asked for.
    EXPECT_EQ(parent->FindComponentInTree<Recorder>(false), nullptr);
    EXPECT_EQ(parent->FindComponentInTree<Recorder>(true), r);
}

}  // namespace

// The registered name reaches the log: the exception test expects "Test.Recorder.OnUpdate" in the
// message.
ENGINE_REGISTER_COMPONENT(Recorder, "Test.Recorder");
ENGINE_REGISTER_COMPONENT(Activator, "Test.Activator");

namespace {

// Registered types: the world leaves out the per-frame step of a type that has none of its own.
int gSteps = 0;
class Quiet : public engine::Component {};
class Stepping : public engine::Component {
protected:
    void OnUpdate() override { ++gSteps; }
};
class SteppingByInheritance : public Stepping {};
class SteppingPrivately : public engine::Component {
    void OnUpdate() override { gSteps += 10; }
};
// Overrides the step and also calls the inherited one through Quiet, which has none of its own, so
// the type must still count as updating.
class SteppingThroughTheBase : public Quiet {
protected:
    void OnUpdate() override {
        Quiet::OnUpdate();
        gSteps += 100;
    }
};
ENGINE_REGISTER_COMPONENT(Quiet, "Test.Lifecycle.Quiet");
ENGINE_REGISTER_COMPONENT(Stepping, "Test.Lifecycle.Stepping");
ENGINE_REGISTER_COMPONENT(SteppingByInheritance, "Test.Lifecycle.SteppingByInheritance");
ENGINE_REGISTER_COMPONENT(SteppingPrivately, "Test.Lifecycle.SteppingPrivately");
ENGINE_REGISTER_COMPONENT(SteppingThroughTheBase, "Test.Lifecycle.SteppingThroughTheBase");

TEST_F(LifecycleTest, EveryOwnPerFrameStepRunsAndAnEmptyOneIsLeftOut) {
    EXPECT_FALSE(engine::Registry::Of<Quiet>()->updates);
    for (const engine::TypeInfo* t : {engine::Registry::Of<Stepping>(), engine::Registry::Of<SteppingByInheritance>(),
                                      engine::Registry::Of<SteppingPrivately>(), engine::Registry::Of<SteppingThroughTheBase>()}) {
        EXPECT_TRUE(t->updates) << t->name;
    }
    gSteps = 0;
    const size_t before = World().ActiveComponentCount();
    engine::Object* o = World().CreateObject("o");
    o->AttachComponent<Quiet>();
    o->AttachComponent<SteppingByInheritance>();
    o->AttachComponent<SteppingPrivately>();
    o->AttachComponent<SteppingThroughTheBase>();
    Frames(2);
    // The steps add 1, 10 and 100, so each frame adds 111 and a skipped or repeated step shows in
    // its own digit.
    EXPECT_EQ(gSteps, 2 * 111);
    // Four components are attached but the count rises by three, because Quiet has no step to run.
    EXPECT_EQ(World().ActiveComponentCount(), before + 3);
}

}  // namespace
