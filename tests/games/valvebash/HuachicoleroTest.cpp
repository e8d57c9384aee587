// Fuel thieves on their real templates and controller: appearance, hits and beats, the defeat, the
// break that opens a breach, freeing the spot, and reuse from the pool.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/animation/Animation.h"
#include "engine/core/Object.h"
#include "engine/render/ParticleSystem.h"
#include "engine/time/Time.h"
#include "games/valvebash/Breach.h"
#include "games/valvebash/BreachPool.h"
#include "games/valvebash/Huachicolero.h"
#include "tests/games/valvebash/ValvebashFixture.h"

namespace valvebash_test {
namespace {

using Kestro::BaseGames::WhacAmole::Spot;
using Tarvelo::Valvebash::Breach;
using Tarvelo::Valvebash::BreachPool;
using Tarvelo::Valvebash::Huachicolero;

// Releases fuel thieves from their real templates and follows them through a whole appearance,
// from the show and the laugh to either a break or a defeat. Time is driven in frames of 1/60 s,
// and the results are read from the trace, the log and an event log. When the active time runs
// out, the break animation breaks the pipe, and a small listener then opens a pooled breach at the
// thief's spot. The end of either animation hands the spot back. The later tests cover hits near
// those moments, a reused copy, and a spot that has changed hands.
int Count(const std::vector<std::string>& lines, const std::string& text) {
    return static_cast<int>(std::count(lines.begin(), lines.end(), text));
}

// What the manager does with a broken pipe: a breach from the pool, opened at the spot.
struct BreachOpener {
    BreachPool* pool = nullptr;
    Breach* opened = nullptr;
    // Bound to the thieves' pipe-broken event, so it runs while the breaking thief still holds the
    // spot. That is how the breach can find the thief and open at its breach point.
    void Open(Spot& s) {
        engine::Object* o = pool->GetObject();
        o->Switch(true);
        opened = o->FindComponent<Breach>();
        opened->Activate(s);
    }
};

class HuachicoleroTest : public ValvebashTest {};

TEST_F(HuachicoleroTest, EveryKindLaughsThenBreaksThePipeWhenItsTimeRunsOutAndABreachOpensAtItsBreachPoint) {
    MakeSoundManager();
    engine::Object* holder = World().CreateObject("Breaches");
    // Kept off until its fields are filled in, so the pool has its template when the holder is
    // switched on.
    holder->Switch(false);
    auto* pool = holder->AttachComponent<BreachPool>();
    pool->canSpawn = true;
    pool->objectTemplate = Template("ValvebashBreach");
    holder->Switch(true);
    BreachOpener opener{pool};
    // The event is static and the binding points at the local opener, so the same binding has to
    // be taken off again at the end of the test.
    Huachicolero::OnTubeBroken.Subscribe(Huachicolero::BreakTubeEvent::Bind<&BreachOpener::Open>(&opener));

    // The fourth kind has no break particles in its template, and the check below wants them
    // present or absent exactly as listed.
    const struct {
        const char* kind;
        bool sparks;
    } kinds[] = {{"Valiente", true}, {"cavaducto", true}, {"fortachon", true}, {"cuelloblanco", false}};
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.kind);
        // The counts below cover the whole capture, so one kind's laugh or blow left in it would
        // spoil the count of the next.
        engine::Log::ClearCaptured();
        engine::Trace::ClearCaptured();
        opener.opened = nullptr;
        // A new event log for each kind makes its counts of breaks and departures start from zero.
        EventLog events;
        Spot* spot = MakeSpot(std::string("Spot ") + k.kind, {1.875f, -2.5f, 0.0f});
        Huachicolero* thief = Release(std::string("ValvebashThief_") + k.kind, *spot);
        ASSERT_NE(thief, nullptr);
        EXPECT_NE(thief->GetObject().Name().find(k.kind), std::string::npos);
        EXPECT_TRUE(thief->IsActive());
        EXPECT_EQ(thief->GetObject().Position().x, 1.875f);
        auto* anim = thief->FindComponent<engine::Animation>();
        Frames(1);
        EXPECT_TRUE(anim->IsInState("Show"));

        // The laugh comes 0.3 s after the release.
        Frames(16);
        // 1 + 16 frames are 0.283 s, just short of the 0.3 s wait. The three frames that follow
        // bring it to 0.333 s, so the laugh has to fall between the two checks.
        EXPECT_EQ(Count(TraceOf("sound"), "thief evilLaugh"), 0);
        Frames(3);
        EXPECT_EQ(Count(TraceOf("sound"), "thief evilLaugh"), 1);

        // Its active time runs out: the spot's wait starts the break, whose animation breaks the pipe.
        const double released = engine::Time::GameTime() - 19.0 / 60.0;
        // The 400 frames are only an upper limit, about 6.7 s; the wait ends as soon as a break is
        // reported.
        ASSERT_TRUE(RunUntil([&] { return !events.broken.empty(); }, 400));
        const double brokeAfter = engine::Time::GameTime() - released;
        // The break animation starts when the active time ends, and its blow lands about 0.28 s
        // later. The tolerance of 0.05 s is three frames.
        EXPECT_NEAR(brokeAfter, thief->ActiveTime() + 0.28, 0.05);
        // The end of the active time already clears this flag, while the object stays on and holds
        // the spot until the animation is over.
        EXPECT_FALSE(thief->IsActive());
        EXPECT_TRUE(anim->IsInState("Break"));
        ASSERT_EQ(events.broken.size(), 1u);
        EXPECT_EQ(events.broken[0], spot);
        EXPECT_TRUE(Logged("BreakTube"));
        EXPECT_EQ(Count(TraceOf("sound"), "sfx golpeTierra"), 1);
        auto* sparks = thief->GetObject().Find("BreachPoint/BreakParticles");
        // Compared as a yes or no, so particles that turn up on the fourth kind fail the test just
        // like missing ones on the others.
        EXPECT_EQ(sparks != nullptr, k.sparks);
        if (sparks) {
            EXPECT_TRUE(sparks->FindComponent<engine::ParticleSystem>()->IsPlaying());
        }

        // The breach opens at this thief's breach point and leaks.
        ASSERT_NE(opener.opened, nullptr);
        const engine::Vec3 point = thief->TubeBreachPosition()->Position();
        EXPECT_EQ(opener.opened->GetObject().Position().x, point.x);
        EXPECT_EQ(opener.opened->GetObject().Position().y, point.y);
        EXPECT_EQ(opener.opened->Thief(), thief);
        EXPECT_EQ(events.started, std::vector<float>{opener.opened->LeakMultiplier()});

        // Until its animation ends the thief holds the spot; then it frees it and goes back.
        EXPECT_TRUE(spot->ocupied);
        ASSERT_TRUE(RunUntil([&] { return events.disabled > 0; }, 120));
        EXPECT_EQ(events.disabled, 1);
        EXPECT_FALSE(spot->ocupied);
        EXPECT_EQ(spot->Enemy(), nullptr);
        EXPECT_FALSE(thief->GetObject().SwitchedOn());
        // Leaving after a break is not a defeat and must not be reported as one.
        EXPECT_TRUE(events.defeated.empty());
        // Closed only now, after the spot was found free, so it is the thief and not the breach
        // that is seen to free it.
        opener.opened->Fixed();
    }
    Huachicolero::OnTubeBroken.Unsubscribe(Huachicolero::BreakTubeEvent::Bind<&BreachOpener::Open>(&opener));
}

TEST_F(HuachicoleroTest, BeatenItsNumberOfTimesItIsDefeatedOnceAndLaterHitsOnlyBeat) {
    const struct {
        int hitsToDefeat;
    } cases[] = {{3}, {1}};
    // One hit to defeat is the edge case: the first hit is also the last, and the second already
    // comes after the defeat.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hitsToDefeat);
        EventLog events;
        Spot* spot = MakeSpot("Spot", {0.0f, 0.0f, 0.0f});
        engine::Object* o = Spawn("ValvebashThief_Valiente");
        auto* thief = o->FindComponent<Huachicolero>();
        // The number is changed before SetEnemy because the appearance that starts there loads the
        // hit counter from it; set later, it would miss this appearance.
        SetField(*thief, "hitsToDefeat", std::to_string(c.hitsToDefeat));
        spot->SetEnemy(*thief, {});
        Frames(30);
        // One hit more than needed. It must still count as a beat but raise no second defeat.
        for (int hit = 1; hit <= c.hitsToDefeat + 1; ++hit) {
            thief->GetHitted();
            EXPECT_EQ(events.beaten, hit);
            EXPECT_EQ(events.defeated.size(), hit >= c.hitsToDefeat ? 1u : 0u) << "hit " << hit;
            EXPECT_EQ(thief->isDefeated, hit >= c.hitsToDefeat);
            Frames(2);
        }
        // The counter runs down and does not stop at zero: with three hits needed it goes 3, 2, 1,
        // 0 and then -1 for the extra hit. The defeat belongs to the hit that reaches zero, which
        // is why it comes once.
        EXPECT_EQ(thief->HitsCounter(), -1);
        ASSERT_EQ(events.defeated.size(), 1u);
        EXPECT_EQ(events.defeated[0], "ValvebashThief_Valiente(Clone)");
        EXPECT_TRUE(thief->FindComponent<engine::Animation>()->IsInState("Defeated"));
        // The defeat frees nothing; the end of its animation frees the spot.
        EXPECT_TRUE(spot->ocupied);
        ASSERT_TRUE(RunUntil([&] { return events.disabled > 0; }, 120));
        EXPECT_FALSE(spot->ocupied);
        EXPECT_FALSE(o->SwitchedOn());
        // Five more seconds leave time for a late break to show up; a thief that is defeated and
        // gone must not break the pipe.
        Frames(300);
        EXPECT_TRUE(events.broken.empty());
        EXPECT_FALSE(Logged("BreakTube"));
    }
}

TEST_F(HuachicoleroTest, ADefeatedThiefIgnoresTheBreakOfItsRunningOutTimeButABreakingThiefCanStillBeDefeated) {
    EventLog events;
    Spot* spot = MakeSpot("Spot", {0.0f, 0.0f, 0.0f});
    // Defeated 0.2 s before its time runs out: the hide wait still ends during the defeat animation.
    Huachicolero* late = Release("ValvebashThief_Valiente", *spot);
    auto* anim = late->FindComponent<engine::Animation>();
    // For an active time of 2 s this would be about 108 frames, 1.8 s, which leaves 0.2 s on the
    // clock when the hits land.
    Frames(static_cast<int>((late->ActiveTime() - 0.2f) * 60.0f));
    // The loop is bound by the fixed number of hits, not by the counter, which goes down with each
    // hit and would end the loop early.
    for (int i = 0; i < late->HitsToDefeat(); ++i) late->GetHitted();
    // Twenty frames are 0.33 s, enough to pass the 0.2 s that were left.
    Frames(20);
    EXPECT_FALSE(late->IsActive()) << "the hide wait ran";
    // The break was asked for while this state was running, and the controller has to stay in it:
    // the pipe is broken by an event of the break animation, which thus never plays.
    EXPECT_TRUE(anim->IsInState("Defeated"));
    ASSERT_TRUE(RunUntil([&] { return events.disabled > 0; }, 120));
    EXPECT_TRUE(events.broken.empty());
    EXPECT_EQ(events.defeated.size(), 1u);

    // Beaten during its break animation, before the blow lands: no breach.
    Huachicolero* breaking = Release("ValvebashThief_Valiente", *spot);
    // The waits below read `anim` by reference, so it must point at the second thief before they
    // run.
    anim = breaking->FindComponent<engine::Animation>();
    ASSERT_TRUE(RunUntil([&] { return anim->IsInState("Break"); }, 300));
    // The hits land on the frame the break state is first seen, well before the blow about 0.28 s
    // into it.
    for (int i = 0; i < breaking->HitsToDefeat(); ++i) breaking->GetHitted();
    Frames(1);
    EXPECT_TRUE(anim->IsInState("Defeated"));
    // The first thief has already left once in this event log, so the second one's departure is
    // number two.
    ASSERT_TRUE(RunUntil([&] { return events.disabled > 1; }, 120));
    EXPECT_TRUE(events.broken.empty());
    EXPECT_EQ(events.defeated.size(), 2u);
}

TEST_F(HuachicoleroTest, ASecondHitWithinTheBeatRestartsIt) {
    Spot* spot = MakeSpot("Spot", {0.0f, 0.0f, 0.0f});
    engine::Object* o = Spawn("ValvebashThief_fortachon");
    auto* thief = o->FindComponent<Huachicolero>();
    spot->SetEnemy(*thief, {});
    auto* anim = thief->FindComponent<engine::Animation>();
    auto* stars = o->Find("StuntStars")->FindComponent<engine::ParticleSystem>();
    auto* dirt = o->Find("HitDirt")->FindComponent<engine::ParticleSystem>();
    Frames(60);
    thief->GetHitted();
    const int first = anim->GetInteger("beat");
    // Either of two beats may be picked, so the test accepts both and looks up the matching state
    // below.
    EXPECT_TRUE(first == 1 || first == 2);
    EXPECT_TRUE(stars->IsPlaying());
    EXPECT_TRUE(dirt->IsPlaying());
    Frames(3);
    EXPECT_TRUE(anim->IsInState(first == 1 ? "Hit1" : "Hit2"));
    thief->GetHitted();
    const int second = anim->GetInteger("beat");
    EXPECT_TRUE(second == 1 || second == 2);
    // The first beat would have ended 0.1 s after the first hit; the second one runs its own 0.1 s.
    Frames(4);
    // Seven frames, 0.117 s, have passed since the first hit but only four, 0.067 s, since the
    // second. If the first beat's wait still ran, it would have set this to zero by now.
    EXPECT_EQ(anim->GetInteger("beat"), second);
    Frames(3);
    // Now the second hit is seven frames old, past its own 0.1 s, and the beat is over.
    EXPECT_EQ(anim->GetInteger("beat"), 0);
    ASSERT_TRUE(RunUntil([&] { return anim->IsInState("Idle"); }, 60));
}

TEST_F(HuachicoleroTest, AReleasedCopyStartsAFreshAppearance) {
    EventLog events;
    Spot* spot = MakeSpot("Spot", {-1.875f, 0.0f, 0.0f});
    Huachicolero* thief = Release("ValvebashThief_cuelloblanco", *spot);
    Frames(20);
    for (int i = 0; i < thief->HitsToDefeat(); ++i) thief->GetHitted();
    ASSERT_TRUE(RunUntil([&] { return events.disabled > 0; }, 120));
    // The flag stays set after the thief has left, so it is the next appearance that has to clear
    // it.
    ASSERT_TRUE(thief->isDefeated);

    Spot* other = MakeSpot("Other", {1.875f, -2.5f, 0.0f});
    thief->GetObject().Switch(true);
    // A new spot at another place shows that the thief moves there and does not keep the old one.
    other->SetEnemy(*thief, {});
    EXPECT_FALSE(thief->isDefeated);
    // Left at its old value of zero or below, the counter would never reach zero again and this
    // copy could not be defeated.
    EXPECT_EQ(thief->HitsCounter(), thief->HitsToDefeat());
    EXPECT_EQ(thief->spot.get(), other);
    EXPECT_EQ(thief->GetObject().Position().x, 1.875f);
    Frames(1);
    EXPECT_TRUE(thief->FindComponent<engine::Animation>()->IsInState("Show"));
    thief->GetHitted();
    EXPECT_EQ(events.defeated.size(), 1u) << "one hit of three";
}

TEST_F(HuachicoleroTest, AThiefFreesOnlyTheSpotItStillHolds) {
    EventLog events;
    Spot* spot = MakeSpot("Spot", {0.0f, 0.0f, 0.0f});
    Huachicolero* first = Release("ValvebashThief_Valiente", *spot);
    // Something else freed the spot and another thief took it meanwhile.
    spot->Release();
    // From here two thieves know the same spot, but only the second is its enemy.
    Huachicolero* second = Release("ValvebashThief_cavaducto", *spot);
    first->DisableSceneObject();
    // The first thief still reports its departure, although it has no spot left to free.
    EXPECT_EQ(events.disabled, 1);
    EXPECT_TRUE(spot->ocupied);
    EXPECT_EQ(spot->Enemy(), second);
    // Its hide wait still runs: the second thief breaks the pipe in its time.
    ASSERT_TRUE(RunUntil([&] { return !events.broken.empty(); }, 300));
    // The same call as for the first thief, but this one is the spot's enemy, so now the spot does
    // become free.
    second->DisableSceneObject();
    EXPECT_FALSE(spot->ocupied);
}

}  // namespace
}  // namespace valvebash_test
