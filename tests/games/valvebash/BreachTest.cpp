// Pipe breaches on their real templates: repair by taps and by holds, the bar, the sounds and
// triggers, opening and closing once, who frees the spot, reuse from the pool; and the fuel stain.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/animation/Animation.h"
#include "engine/core/Object.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "games/valvebash/Breach.h"
#include "games/valvebash/BreachPool.h"
#include "games/valvebash/Huachicolero.h"
#include "games/valvebash/ManchaBehaviour.h"
#include "tests/games/valvebash/ValvebashFixture.h"

namespace valvebash_test {
namespace {

using Kestro::BaseGames::WhacAmole::Spot;
using Tarvelo::Valvebash::Breach;
using Tarvelo::Valvebash::BreachPool;
using Tarvelo::Valvebash::BreachRepairMode;
using Tarvelo::Valvebash::Huachicolero;
using Tarvelo::Valvebash::ManchaBehaviour;

// Checks a pipe breach and the fuel stain frame by frame, reading sounds and triggers back from
// the captured trace and opening and closing from an event log. A breach is spawned from a
// template, activated on the shared spot, then repaired by taps or by a hold until it closes and
// switches its object off. The later tests follow the same breach through a pool and beside
// thieves that hold, leave or take over the spot. The stain test counts single frames, because its
// radius grows by one fixed step in each.
class BreachTest : public ValvebashTest {
protected:
    void SetUp() override {
        ValvebashTest::SetUp();
        MakeSoundManager();
        spot = MakeSpot("Spot", {0.0f, -2.5f, 0.0f});
    }
    /// A breach of the template, switched on and opened at the spot (with or without a thief on it).
    Breach* Open(const std::string& templateName) {
        // Whoever stands on the spot at the Activate below becomes the breach's thief, so a test
        // that wants one must release it before calling Open.
        engine::Object* o = Spawn(templateName);
        auto* b = o->FindComponent<Breach>();
        b->Activate(*spot);
        return b;
    }
    engine::Image* Fill(Breach& b) { return b.GetObject().Find("RepairBar/Fill")->FindComponent<engine::Image>(); }
    engine::Image* Back(Breach& b) { return b.GetObject().Find("RepairBar/Back")->FindComponent<engine::Image>(); }
    static bool Shown(engine::Image* i) { return i->GetObject().SwitchedOn(); }
    std::vector<std::string> SoundsSince(size_t from) {
        const std::vector<std::string> all = TraceOf("sound");
        // The clamp keeps the start inside the list when the trace was cleared after `from` was
        // taken: with from 5 and two lines left the range starts at the end and comes back empty,
        // instead of running past it.
        return std::vector<std::string>(all.begin() + static_cast<long>(std::min(from, all.size())), all.end());
    }
    Spot* spot = nullptr;
};

TEST_F(BreachTest, TapsRepairATouchBreachWithANoteByCountAndFillTheBar) {
    // The seven-tap case goes past the five notes: taps 6 and 7 both expect TonoMarimba1, so the
    // notes do not climb 1, 2 again after the fifth.
    const struct {
        int hits;
        std::vector<std::string> notes;
    } cases[] = {
        {3, {"TonoMarimba1", "TonoMarimba2", "TonoMarimba3"}},
        {7, {"TonoMarimba1", "TonoMarimba2", "TonoMarimba3", "TonoMarimba4", "TonoMarimba5", "TonoMarimba1", "TonoMarimba1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hits);
        // The check at the end of the loop compares the whole list of repair traces with a single
        // entry, so the lines of the previous case must be gone.
        engine::Trace::ClearCaptured();
        EventLog events;
        engine::Object* o = Spawn("ValvebashBreachTap");
        auto* b = o->FindComponent<Breach>();
        // The tap count is changed before Activate, so the breach opens with it and the bar
        // divides by it.
        SetField(*b, "hitsToBeRepaired", std::to_string(c.hits));
        ASSERT_EQ(b->RepairMode(), BreachRepairMode::Touch);
        EXPECT_FALSE(Shown(Fill(*b))) << "hidden until the first tap";
        b->Activate(*spot);
        EXPECT_EQ(events.started, std::vector<float>{b->LeakMultiplier()});
        EXPECT_TRUE(o->FindComponent<engine::Animation>()->GetBool("active"));
        EXPECT_TRUE(o->Find("Splash")->FindComponent<engine::ParticleSystem>()->IsPlaying());
        EXPECT_TRUE(o->Find("Stones")->FindComponent<engine::ParticleSystem>()->IsPlaying());
        EXPECT_EQ(o->Position().x, 0.0f) << "no thief: at the spot itself";
        EXPECT_EQ(o->Position().y, -2.5f);
        Frames(5);
        for (int tap = 1; tap <= c.hits; ++tap) {
            const size_t before = TraceOf("sound").size();
            b->GetHitted();
            // Each tap must add exactly two sounds in this order, the note and then the thud.
            // Comparing only what came after `before` keeps earlier taps out.
            EXPECT_EQ(SoundsSince(before), (std::vector<std::string>{"sfx " + c.notes[static_cast<size_t>(tap - 1)], "sfx Ground"}))
                << "tap " << tap;
            // Triggers count from zero: tap 1 sets touched0 and tap 3 sets touched2. A breach of n
            // taps therefore needs touched0 to touched(n-1) in its controller.
            EXPECT_TRUE(Traced("trigger ValvebashBreachTap(Clone) touched" + std::to_string(tap - 1)));
            // The last tap is left out because it closes the breach, which hides the bar and
            // switches the object off. With three taps the bar is read at 1/3 and 2/3, and the
            // closed state is checked after the loop.
            if (tap < c.hits) {
                EXPECT_FLOAT_EQ(Fill(*b)->FillAmount(), static_cast<float>(tap) / static_cast<float>(c.hits));
                EXPECT_TRUE(Shown(Fill(*b)) && Shown(Back(*b)));
                EXPECT_TRUE(events.fixed.empty());
                // The trigger only takes effect as frames pass, so the controller gets three of
                // them to reach the Tap state.
                Frames(3);
                EXPECT_TRUE(o->FindComponent<engine::Animation>()->IsInState("Tap"));
            }
        }
        EXPECT_EQ(events.fixed, std::vector<float>{b->LeakMultiplier()});
        EXPECT_FALSE(o->SwitchedOn());
        EXPECT_FALSE(b->IsOpen());
        EXPECT_FALSE(Shown(Fill(*b)) || Shown(Back(*b)));
        // Closed: taps and a second close do nothing.
        const size_t before = TraceOf("sound").size();
        b->GetHitted();
        b->Fixed();
        EXPECT_EQ(events.fixed.size(), 1u);
        EXPECT_TRUE(SoundsSince(before).empty());
        EXPECT_EQ(TraceOf("repair"), std::vector<std::string>{"ValvebashBreachTap(Clone)"}) << "traced once";
    }
}

TEST_F(BreachTest, AHoldBreachKeepsItsProgressBetweenHoldsAndClosesOnce) {
    EventLog events;
    Breach* b = Open("ValvebashBreach");
    SetField(*b, "holdDuration", "1.5");
    Frames(1);
    ASSERT_EQ(b->RepairMode(), BreachRepairMode::Hold);
    // Taps do nothing on a Hold breach.
    b->GetHitted();
    EXPECT_EQ(b->HitsCounter(), 0);
    EXPECT_FALSE(Shown(Fill(*b)));

    b->StartHolding();
    EXPECT_TRUE(Shown(Fill(*b)) && Shown(Back(*b)));
    // StartHolding has already counted one frame, so 59 more make 60/60, the full second expected
    // of the progress below.
    Frames(59);  // one second of holding: the frame it starts in counts
    b->StopHolding();
    EXPECT_NEAR(b->RepairmentProgress(), 1.0f, 1e-4f);
    // The bar trails the progress by one frame: it shows (59/60) / 1.5 = 0.656, where the current
    // progress of 1.0 would give 0.667. The tolerance is tight enough to tell the two apart.
    EXPECT_NEAR(Fill(*b)->FillAmount(), 59.0f / 60.0f / 1.5f, 1e-4f);
    Frames(60);
    EXPECT_NEAR(b->RepairmentProgress(), 1.0f, 1e-4f) << "kept while released";
    EXPECT_TRUE(events.fixed.empty());

    // A second start replaces the first hold (each start counts its own frame): from then on the
    // progress moves once a frame, not twice.
    b->StartHolding();
    b->StartHolding();
    Frames(10);
    // Two starts at one frame each plus ten frames make 12/60. If the first hold still ran beside
    // the second, the ten frames would count double and give 22/60.
    EXPECT_NEAR(b->RepairmentProgress(), 1.0f + 12.0f / 60.0f, 1e-4f);
    int frames = 10;
    // The limit of 120 frames ends the loop even if the breach never closes; the frame count below
    // then fails the test.
    while (b->IsOpen() && frames < 120) {
        Frames(1);
        ++frames;
    }
    // From 1.0 to 1.5 s is 30 frames, and the two starts already gave two of them, so 28 are left.
    // The range of 28 to 30 leaves room for rounding of the summed frame times.
    EXPECT_NEAR(frames, 29, 1) << "about 0.5 s more of holding";
    EXPECT_EQ(events.fixed, std::vector<float>{b->LeakMultiplier()});
    EXPECT_FALSE(b->GetObject().SwitchedOn());
    EXPECT_EQ(b->RepairmentProgress(), 0.0f);

    // Holding a closed breach does nothing.
    b->GetObject().Switch(true);
    // The object has been switched on again, so it is the closed state, not a switched-off object,
    // that has to turn this hold away. The 120 frames below are 2 s, longer than the 1.5 s a
    // repair takes.
    b->StartHolding();
    Frames(120);
    EXPECT_EQ(events.fixed.size(), 1u);
    EXPECT_EQ(b->RepairmentProgress(), 0.0f);
}

TEST_F(BreachTest, ABreachFromThePoolStartsOverAndAReopenDoesNotLeakTwice) {
    EventLog events;
    engine::Object* holder = World().CreateObject("Breaches");
    // The holder stays off until the template and the count are set, so the pool is switched on
    // with both in place.
    holder->Switch(false);
    auto* pool = holder->AttachComponent<BreachPool>();
    pool->objectTemplate = Template("ValvebashBreachTap");
    pool->initialObjects = 1;
    holder->Switch(true);
    engine::Object* o = pool->GetObject();
    o->Switch(true);
    auto* b = o->FindComponent<Breach>();
    b->Activate(*spot);
    // The breach is already open here, so this second call must not raise the started event again;
    // the leak would otherwise be counted twice for one repair.
    b->Activate(*spot);
    EXPECT_EQ(events.started.size(), 1u);
    b->GetHitted();
    b->GetHitted();
    // Closed by other means; the pool hands the same copy out again.
    b->Fixed();
    // The rest of the test only means something if this is the very copy that was tapped and
    // closed before, hence the assert.
    ASSERT_EQ(pool->GetObject(), o);
    o->Switch(true);
    b->Activate(*spot);
    // Neither the two taps nor the bar may carry over into the new opening, or a reused breach
    // would close after fewer taps than a new one.
    EXPECT_EQ(b->HitsCounter(), 0);
    EXPECT_EQ(b->RepairmentProgress(), 0.0f);
    EXPECT_EQ(Fill(*b)->FillAmount(), 0.0f);
    EXPECT_EQ(events.started.size(), 2u);
    EXPECT_EQ(events.fixed.size(), 1u);
}

TEST_F(BreachTest, ClosingFreesTheSpotOnlyWhileTheBreakingThiefHoldsIt) {
    const struct {
        const char* name;
        bool thiefLeftFirst;
        bool anotherThiefCame;
        bool freedByTheBreach;
    } cases[] = {
        {"the breaking thief is still there", false, false, true},
        {"the breaking thief left, the spot is free", true, false, false},
        {"another thief holds the spot", true, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Huachicolero* breaker = Release("ValvebashThief_Valiente", *spot);
        Breach* b = Open("ValvebashBreachTap");
        EXPECT_EQ(b->Thief(), breaker);
        // With a thief on the spot the breach opens at that thief's breach point, not at the
        // spot's own position as in the tap test.
        EXPECT_EQ(b->GetObject().Position().x, breaker->TubeBreachPosition()->Position().x);
        Huachicolero* other = nullptr;
        // Called directly, this does what the end of the thief's animation does: it gives the spot
        // back while the breach is still open.
        if (c.thiefLeftFirst) breaker->DisableSceneObject();
        if (c.anotherThiefCame) other = Release("ValvebashThief_fortachon", *spot);
        while (b->IsOpen()) b->GetHitted();
        if (c.freedByTheBreach) {
            EXPECT_FALSE(spot->ocupied);
        } else if (other) {
            // The breach remembers the thief that broke the pipe, so closing it must not push out
            // a thief that came later.
            EXPECT_EQ(spot->Enemy(), other);
            EXPECT_TRUE(spot->ocupied);
        }
        // The spot is shared by the cases, so it is emptied here whatever the case left on it.
        spot->Release();
    }
}

TEST_F(BreachTest, TheStainSpreadsOnceToRadiusTwoAtARandomPlaceAndIgnoresStartsWhileSpreading) {
    engine::Object* o = World().CreateObject("Mancha");
    o->Switch(false);
    auto* sprite = o->AttachComponent<engine::Sprite>();
    ASSERT_TRUE(sprite->SetSprite("Valvebash/mancha"));
    auto* stain = o->AttachComponent<ManchaBehaviour>();
    // The sprite is handed over while the object is still off, so the stain has it when it is
    // switched on and can hide it.
    stain->mySprite = sprite;
    o->Switch(true);
    Frames(1);
    EXPECT_FALSE(sprite->Enabled()) << "hidden before the first break";

    // Three rounds show that a finished stain can start again from radius zero, and they try the
    // random place and size more than once.
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        stain->StartManchaCorruotine();
        ASSERT_TRUE(stain->IsActive());
        EXPECT_TRUE(sprite->Enabled());
        const engine::Vec3 p = o->Position();
        const float s = o->LocalScale().x;
        EXPECT_TRUE(p.x >= -2.8f && p.x <= 2.8f && p.y >= -5.5f && p.y <= 2.0f) << p.x << ", " << p.y;
        EXPECT_TRUE(s >= 0.3f && s <= 1.0f && o->LocalScale().y == s);
        Frames(40);
        const float midway = stain->radious;
        // One step of 0.025 is taken per frame, so forty frames give a radius of about 1.0.
        EXPECT_NEAR(midway, 40 * 0.025f, 1e-4f);
        EXPECT_EQ(sprite->GetMaterial().GetFloat("_Radious"), midway);
        // A second pipe break while it spreads changes nothing.
        stain->StartManchaCorruotine();
        // A start picks a random place, so an unchanged position shows that the second call was
        // turned away and did not begin a new spread.
        EXPECT_EQ(o->Position().x, p.x);
        EXPECT_EQ(stain->radious, midway);
        // 81 steps of 0.025 in 32-bit floats reach 2.
        Frames(40);
        // Exactly added, 80 steps of 0.025 would be 2.0, but the rounded float sum stops at about
        // 1.999999, so the stain is still active here and ends one frame later. Another step size
        // would move this border.
        EXPECT_TRUE(stain->IsActive());
        Frames(1);
        EXPECT_FALSE(stain->IsActive());
        EXPECT_FALSE(sprite->Enabled());
        EXPECT_EQ(stain->radious, 0.0f);
    }
}

}  // namespace
}  // namespace valvebash_test
