// Tweens stepped headless at 60 frames a second: eases, moves, sequences, kills, and objects
// destroyed under a running tween.
#include <cmath>
#include <string>
#include <vector>

#include "engine/animation/Ease.h"
#include "engine/animation/Tween.h"
#include "engine/core/World.h"
#include "engine/events/Delegate.h"
#include "engine/time/Time.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::Ease;
using engine::Tween;
using engine::Vec3;
using Strings = std::vector<std::string>;

// Checks the ease curves as plain functions, then runs tweens on objects in a test world and
// compares positions, handle states and callback order. The fixture makes the objects and keeps a
// log in which callbacks write their name and frame. Tests step a known number of frames, so a
// duration becomes an exact frame: 0.5 s ends 30 frames after it starts. Values part way are
// compared with a tolerance, while finished moves are mostly expected to sit exactly on their
// target.
TEST(TweenEaseTest, EasesAtFixedFractions) {
    const struct {
        Ease ease;
        float t;
        float expected;
    } cases[] = {
        {Ease::Linear, 0.3f, 0.3f},        {Ease::InQuad, 0.5f, 0.25f},         {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::OutQuad, 0.25f, 0.4375f},   {Ease::InOutQuad, 0.25f, 0.125f},    {Ease::InOutQuad, 0.75f, 0.875f},
        {Ease::InCubic, 0.5f, 0.125f},     {Ease::OutCubic, 0.5f, 0.875f},      {Ease::InOutCubic, 0.25f, 0.0625f},
        {Ease::InSine, 0.5f, 0.2928932f},  {Ease::OutSine, 0.5f, 0.7071068f},   {Ease::InOutSine, 0.25f, 0.1464466f},
        {Ease::InOutSine, 0.5f, 0.5f},     {Ease::InBack, 0.5f, -0.0876975f},   {Ease::OutBack, 0.25f, 0.8174097f},
        {Ease::OutBack, 0.5f, 1.0876975f}, {Ease::InOutBack, 0.25f, -0.0996818f}, {Ease::InOutBack, 0.75f, 1.0996818f},
    };
    // The table can be worked by hand: out-quad at 0.25 is 1 - 0.75 * 0.75 = 0.4375. The back
    // eases leave the range 0 to 1 on purpose, so the result must not be clamped, only the
    // fraction.
    for (const auto& c : cases) {
        EXPECT_NEAR(engine::EaseValue(c.ease, c.t), c.expected, 1e-5f)
            << engine::EnumNames<Ease>::Names()[static_cast<size_t>(c.ease)] << " at " << c.t;
    }
    // Walks the enum through its name table, so an ease added there is checked too. This needs
    // enum values that count up from 0 without gaps.
    for (size_t e = 0; e < engine::EnumNames<Ease>::Names().size(); ++e) {
        const auto ease = static_cast<Ease>(e);
        EXPECT_EQ(engine::EaseValue(ease, 0.0f), 0.0f);
        EXPECT_EQ(engine::EaseValue(ease, 1.0f), 1.0f);
        EXPECT_EQ(engine::EaseValue(ease, -2.0f), 0.0f) << "fractions are clamped";
        EXPECT_EQ(engine::EaseValue(ease, 3.0f), 1.0f);
        // NaN fails every ordered comparison, so a plain clamp can let it through; the rule here
        // is that it counts as the start.
        EXPECT_EQ(engine::EaseValue(ease, NAN), 0.0f);
    }
}

class TweenTest : public testing_support::EngineTest {
protected:
    // The position is local: with a parent, it is relative to that parent and not to the world.
    engine::Object* Make(const std::string& name, Vec3 at = {}, engine::Object* parent = nullptr) {
        engine::Object* o = World().CreateObject(name, parent);
        o->SetLocalPosition(at);
        return o;
    }
    // A callback that writes "what@frame".
    engine::TweenCallback Note(const char* what) {
        // The frame is read when the callback runs, not when it is made. The lambda keeps the bare
        // pointer and the fixture's address, so pass a string literal and let no tween outlive the
        // test.
        return [this, what] { log.push_back(std::string(what) + "@" + std::to_string(engine::Time::FrameCount())); };
    }
    Strings log;
};

void ExpectNear(Vec3 actual, Vec3 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
}

TEST_F(TweenTest, AMoveFollowsItsEaseAndCompletesOnceAtItsEnd) {
    engine::Object* o = Make("Cap");
    Tween t = Tween::Move(*o, {4, 2, 0}, 1.0f).OnComplete(Note("done"));
    EXPECT_FLOAT_EQ(t.Duration(), 1.0f);
    Frames(30);
    // Frame 30 of 60 is fraction 0.5, where out-quad gives 0.75: x is 4 * 0.75 = 3 and y is 2 *
    // 0.75 = 1.5.
    ExpectNear(o->Position(), {3.0f, 1.5f, 0}, "half way with the default out-quad ease");
    Frames(29);
    // After 59 frames the tween must still be running; together with the next single frame this
    // pins completion to frame 60, neither early nor late.
    EXPECT_TRUE(t.IsActive());
    EXPECT_TRUE(log.empty());
    Frames(1);
    EXPECT_EQ(o->Position(), (Vec3{4, 2, 0})) << "it ends exactly on its target";
    EXPECT_EQ(log, (Strings{"done@60"}));
    EXPECT_FALSE(t.IsActive());
    // Extra frames show that a finished tween does not call its callback again and no longer
    // counts as active.
    Frames(10);
    EXPECT_EQ(log.size(), 1u);
    EXPECT_EQ(Tween::ActiveCount(), 0u);
}

TEST_F(TweenTest, AxisAndLocalMovesLeaveTheOtherAxesFree) {
    engine::Object* parent = Make("Lane", {0, 10, 0});
    engine::Object* enemy = Make("Enemy", {0, 0, 0}, parent);
    // The target is a world height although the enemy has a parent at y = 10: it starts at world y
    // 10 and has 2 units to go. Taken as a local height, the 12 would end at world y 22.
    Tween::MoveY(*enemy, 12.0f, 0.5f, Ease::OutBack);
    engine::Object* handle = Make("Handle", {1, 1, 1}, parent);
    Tween::LocalMoveX(*handle, 3.0f, 0.5f, Ease::Linear);
    Frames(15);
    EXPECT_NEAR(enemy->Position().y, 10.0f + 2.0f * 1.0876975f, 1e-4f) << "out-back overshoots half way";
    // Writes y back unchanged, so only x and z differ. A tween that stored the whole start
    // position would undo them on its next step, which the exact checks on x and z below would
    // catch.
    enemy->SetPosition({7, enemy->Position().y, -8});  // the game moves the other axes meanwhile
    EXPECT_NEAR(handle->LocalPosition().x, 2.0f, 1e-4f);
    Frames(15);
    EXPECT_NEAR(enemy->Position().y, 12.0f, 1e-5f);
    EXPECT_EQ(enemy->Position().x, 7.0f);
    EXPECT_EQ(enemy->Position().z, -8.0f);
    EXPECT_EQ(handle->LocalPosition(), (Vec3{3, 1, 1}));
}

TEST_F(TweenTest, ASequenceChainsItsMovesAndCallsItsCallbacksInOrder) {
    const Vec3 origin{1, 1, 0};
    const Vec3 target{3, -2, 0};
    engine::Object* cap = Make("Cap", origin);
    Vec3 atMid{};
    Tween s = Tween::Sequence();
    s.AppendCallback(Note("launch"))
        .Append(Tween::Move(*cap, origin + Vec3{0.003f, 0.02f, 0}, 0.05f))
        .Append(Tween::Move(*cap, origin + Vec3{0.1f, 0.05f, 0}, 0.3f))
        .AppendCallback([this, cap, &atMid] {
            // Runs between two moves: the one before must already be exactly on its target and the
            // next must not have written yet. The lambda writes to a local by reference, which has
            // to live until the sequence is over.
            atMid = cap->Position();
            log.push_back("mid@" + std::to_string(engine::Time::FrameCount()));
        })
        .Append(Tween::Move(*cap, target, 0.5f).OnComplete(Note("last move")))
        .OnComplete(Note("done"));
    EXPECT_NEAR(s.Duration(), 0.85f, 1e-6f);
    EXPECT_EQ(Tween::ActiveCount(), 1u) << "tweens in a sequence run through it only";
    Frames(60);
    // Frames follow from the summed durations: 0.05 + 0.3 s is frame 21, and 0.5 s more is frame
    // 51. The launch callback sits at time 0 but waits for the first step, and the last move's own
    // callback comes before the sequence's.
    EXPECT_EQ(log, (Strings{"launch@1", "mid@21", "last move@51", "done@51"}));
    EXPECT_EQ(atMid, (origin + Vec3{0.1f, 0.05f, 0})) << "each move starts where the one before ended";
    EXPECT_EQ(cap->Position(), target);

    // Two sequences on one object at once, with an interval and a joined move.
    log.clear();
    engine::Object* p = Make("P");
    Tween a = Tween::Sequence();
    a.AppendInterval(0.25f).AppendCallback(Note("a")).Append(Tween::LocalMoveX(*p, 2.0f, 0.25f, Ease::Linear));
    Tween b = Tween::Sequence();
    // Join starts the z move together with the y move instead of after it. After 15 frames z has
    // finished at -1 while y is half way at 1.5.
    b.Append(Tween::LocalMoveY(*p, 3.0f, 0.5f, Ease::Linear)).Join(Tween::LocalMoveZ(*p, -1.0f, 0.25f, Ease::Linear));
    Frames(15);
    ExpectNear(p->LocalPosition(), {0, 1.5f, -1}, "a quarter second in");
    // The frame count runs on from the first part: 60 + 15 = 75.
    EXPECT_EQ(log, (Strings{"a@75"}));
    Frames(15);
    EXPECT_EQ(p->LocalPosition(), (Vec3{2, 3, -1}));
    EXPECT_FALSE(a.IsActive());
    EXPECT_FALSE(b.IsActive());
}

TEST_F(TweenTest, KillStopsWhereItIsOrCompletesAndStaleHandlesDoNothing) {
    engine::Object* o = Make("O");
    Tween t = Tween::Move(*o, {10, 0, 0}, 1.0f, Ease::Linear).OnComplete(Note("t"));
    Frames(30);
    t.Kill();
    const Vec3 stopped = o->Position();
    EXPECT_NEAR(stopped.x, 5.0f, 1e-4f);
    Frames(40);
    EXPECT_EQ(o->Position(), stopped);
    EXPECT_TRUE(log.empty()) << "killing without completing calls nothing";

    // The record is reused: the old handle must not reach the new tween.
    Tween next = Tween::Move(*o, {0, 0, 0}, 1.0f);
    // Asks for completion, the stronger case: if the stale handle reached the reused record, the
    // new tween would jump to its end and become inactive.
    t.Kill(true);
    EXPECT_TRUE(next.IsActive());
    // Ended here so that it does not compete with the sequence below for the same object's
    // position.
    next.Kill();

    // Completing a sequence runs what is left in order and ends on the last target.
    Tween s = Tween::Sequence();
    s.Append(Tween::Move(*o, {1, 0, 0}, 0.5f)).AppendCallback(Note("step")).Append(Tween::Move(*o, {2, 2, 0}, 0.5f));
    s.OnComplete(Note("complete"));
    Frames(10);
    s.Kill(true);
    // Ten frames in, the first move of 30 frames is still running, so both callbacks come from the
    // kill itself, at frame 30 + 40 + 10 = 80.
    EXPECT_EQ(log, (Strings{"step@80", "complete@80"}));
    EXPECT_EQ(o->Position(), (Vec3{2, 2, 0}));
    s.Kill(true);
    EXPECT_EQ(log.size(), 2u);

    // A tween inside a sequence is killed with its sequence only.
    Tween inner = Tween::Move(*o, {5, 5, 0}, 0.5f);
    Tween outer = Tween::Sequence();
    outer.Append(inner);
    // Refused with a logged message, leaving the sequence whole; the inner handle goes inactive
    // only when the outer one is killed.
    inner.Kill();
    EXPECT_TRUE(Logged("a tween inside a sequence is killed with its sequence"));
    EXPECT_TRUE(outer.IsActive());
    outer.Kill();
    EXPECT_FALSE(inner.IsActive());
}

// Owns tweens and kills them from its own callbacks.
class Hose : public engine::Component {};

TEST_F(TweenTest, KillAllEndsAnOwnersTweensAndCallbacksMayKillTheirOwnSequence) {
    engine::Object* o = Make("O");
    // Two components of one type on one object: KillAll has to match the exact component, not its
    // type or its object.
    auto* mine = o->AttachComponent<Hose>();
    auto* other = o->AttachComponent<Hose>();
    Tween a = Tween::MoveX(*o, 1.0f, 1.0f).SetOwner(mine).OnComplete(Note("a"));
    Tween b = Tween::Sequence().SetOwner(mine);
    b.AppendInterval(1.0f).OnComplete(Note("b"));
    Tween c = Tween::MoveY(*o, 1.0f, 1.0f).SetOwner(other).OnComplete(Note("c"));
    Frames(5);
    Tween::KillAll(mine, true);
    EXPECT_EQ(log, (Strings{"a@5", "b@5"}));
    EXPECT_FALSE(a.IsActive());
    EXPECT_FALSE(b.IsActive());
    EXPECT_TRUE(c.IsActive());
    Tween::KillAll(other);
    EXPECT_FALSE(c.IsActive());

    // A callback that kills its sequence stops the rest of it; one that completes it runs it to its end.
    log.clear();
    Tween stop = Tween::Sequence();
    // The lambda holds the handle variable by reference because the sequence is still being built;
    // the variable must stay in scope while frames run.
    stop.AppendCallback([this, &stop] {
            log.push_back("kill");
            stop.Kill();
        })
        .AppendCallback(Note("never"))
        .OnComplete(Note("never"));
    Tween finish = Tween::Sequence();
    finish.AppendCallback([this, &finish] {
              log.push_back("complete");
              finish.Kill(true);
          })
        .AppendInterval(5.0f)
        .AppendCallback(Note("last"))
        .OnComplete(Note("done"));
    Frames(2);
    // Both sequences start on frame 6, after the five frames above. Completing from inside the
    // callback skips the 5 s interval, so the remaining callbacks carry that same frame.
    EXPECT_EQ(log, (Strings{"kill", "complete", "last@6", "done@6"}));
    EXPECT_FALSE(stop.IsActive());
    EXPECT_FALSE(finish.IsActive());
}

TEST_F(TweenTest, ATweenWhoseObjectOrOwnerIsDestroyedStopsWithoutItsCallback) {
    engine::Object* a = Make("A");
    engine::Object* b = Make("B");
    engine::Object* c = Make("C");
    engine::Object* owner = Make("Owner");
    engine::Object* link = Make("Link");
    Tween move = Tween::Move(*a, {5, 0, 0}, 1.0f).OnComplete(Note("move"));
    Tween seq = Tween::Sequence();
    seq.Append(Tween::Move(*c, {1, 0, 0}, 0.1f))
        .AppendInterval(0.5f)
        .AppendCallback(Note("seq step"))
        .Append(Tween::Move(*b, {1, 0, 0}, 0.1f));
    seq.OnComplete(Note("seq"));
    // Moves an object that survives, so only the owner's destruction can stop this tween.
    Tween owned = Tween::MoveX(*c, 3.0f, 1.0f).SetOwner(owner->AttachComponent<Hose>()).OnComplete(Note("owned"));
    // Tied to an object without moving anything; its callback would otherwise be due at frame 30.
    Tween linked = Tween::Sequence(link);
    linked.AppendInterval(0.5f).AppendCallback(Note("linked"));
    Frames(10);
    World().Destroy(a);
    World().Destroy(b);  // during the sequence's interval: its callback before the move on b is not called
    World().Destroy(owner);
    World().Destroy(link);
    // Goes well past the longest duration, 60 frames, so a callback that wrongly survived would
    // have shown up by now.
    Frames(90);
    EXPECT_TRUE(log.empty()) << log.front();
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(seq.IsActive());
    EXPECT_FALSE(owned.IsActive());
    EXPECT_FALSE(linked.IsActive());
    EXPECT_EQ(Tween::ActiveCount(), 0u);
}

TEST_F(TweenTest, TweensStandStillAtTimeScaleZeroAndRunOnInactiveObjects) {
    engine::Object* o = Make("Hidden");
    o->Switch(false);
    Tween t = Tween::MoveX(*o, 1.0f, 0.5f, Ease::Linear).OnComplete(Note("done"));
    // The handle is dropped at once and the sequence still runs: a handle does not own its tween.
    Tween::Sequence().AppendCallback(Note("start"));
    engine::Time::SetTimeScale(0.0f);
    Frames(60);
    EXPECT_EQ(t.Elapsed(), 0.0f);
    EXPECT_EQ(o->Position().x, 0.0f);
    EXPECT_TRUE(log.empty()) << "not even a callback at a sequence's start runs while paused";
    engine::Time::SetTimeScale(1.0f);
    Frames(30);
    // Frames are counted while paused, though tween time is not: the callback comes on frame 61,
    // the first after the pause, and the 30-frame move ends on frame 90.
    EXPECT_EQ(log, (Strings{"start@61", "done@90"}));
    EXPECT_EQ(o->Position().x, 1.0f);
}

TEST_F(TweenTest, ADelegateServesAsACallback) {
    struct Counter {
        int calls = 0;
        void Hit() { ++calls; }
    } counter;
    engine::Object* o = Make("O");
    // The delegate is bound to the counter's address, so the counter must outlive the tween, which
    // ends after 6 of the 10 frames.
    Tween::Move(*o, {1, 1, 1}, 0.1f).OnComplete(engine::Delegate<void()>::Bind<&Counter::Hit>(&counter));
    Frames(10);
    EXPECT_EQ(counter.calls, 1);
}

}  // namespace
