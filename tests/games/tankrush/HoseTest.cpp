// The hose: a launch reaches the target in 0.85 s and pumps, pumping drains the shared fuel at
// its interval, the ripple's width keys, and Reload during a launch.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Object.h"
#include "engine/render/Line.h"
#include "engine/time/Time.h"
#include "framework/tools/FloatValue.h"
#include "games/tankrush/Hose.h"
#include "tests/games/tankrush/TankrushFixture.h"

namespace tankrush_test {
namespace {

using engine::Vec3;
using Tarvelo::Tankrush::Hose;

class HoseTest : public TankrushTest {
protected:
    Hose* MakeHose(Vec3 at) {
        engine::Object* o = World().CreateObject("Hose");
        o->SetPosition(at);
        auto* line = o->AttachComponent<engine::Line>();
        line->SetEnabled(false);
        auto* h = o->AttachComponent<Hose>();
        h->hoseOut = engine::Ref<engine::Object>(World().CreateObject("Out", o));
        h->hoseIn = engine::Ref<engine::Object>(World().CreateObject("In", o));
        h->tankFuel = &fuel;
        h->damageAmount = 2;
        h->damageFrequency = 0.5f;
        h->hoseWidth = 0.2f;
        Frames(1);
        return h;
    }
    static bool Near(Vec3 a, Vec3 b) { return Vec3::Distance(a, b) < 1e-3f; }
    Kestro::Common::FloatValue fuel;
};

TEST_F(HoseTest, ALaunchArrivesIn085SecondsThenPumpsAndDrainsTheSharedFuelAtItsInterval) {
    fuel.Value = 100;
    Hose* h = MakeHose({1, 0, 0});
    const Vec3 truck{0, 3, 0};
    h->Aim(truck);
    EXPECT_EQ(h->state, Hose::State::Idle);
    EXPECT_TRUE(h->Shoot());
    EXPECT_TRUE(h->GetObject().FindComponent<engine::Line>()->Enabled());
    Frames(1);
    EXPECT_EQ(h->state, Hose::State::Launching);
    h->Aim({0, 4, 0});  // while launching only stored: the connector flies to the shot's target
    Frames(49);  // 0.833 s
    EXPECT_EQ(h->state, Hose::State::Launching);
    EXPECT_EQ(fuel.Value, 100);
    Frames(2);  // 0.866 s
    ASSERT_EQ(h->state, Hose::State::Pumping);
    // From now on the connector follows the current target; Shoot is refused.
    Frames(1);
    EXPECT_TRUE(Near(h->hoseIn->Position(), {0, 4, 0}));
    EXPECT_FALSE(h->Shoot());
    EXPECT_EQ(h->state, Hose::State::Pumping);
    // The first pumping frame drained at once (the last tick was at 0, long ago); then one tick a 0.5 s.
    const float afterFirst = fuel.Value;
    EXPECT_EQ(afterFirst, 98);
    Frames(150);  // 2.5 s: a tick needs more than 0.5 s, so one every 31 frames
    EXPECT_EQ(fuel.Value, afterFirst - 2 * 4);
    EXPECT_EQ(h->allRopeSections.size(), 11u);
    EXPECT_TRUE(Near(h->allRopeSections.front(), h->hoseOut->Position()));
    EXPECT_TRUE(Near(h->allRopeSections.back(), h->hoseIn->Position()));
}

TEST_F(HoseTest, ReloadDuringALaunchStopsItForGoodAndASecondLaunchRunsBesideTheFirst) {
    Hose* h = MakeHose({1, 0, 0});
    h->Aim({0, 3, 0});
    ASSERT_TRUE(h->Shoot());
    Frames(20);
    h->Reload();
    EXPECT_EQ(h->state, Hose::State::Idle);
    EXPECT_FALSE(h->GetObject().FindComponent<engine::Line>()->Enabled());
    for (engine::Object* p : {h->hoseIn.get(), h->InHandle(), h->OutHandle()}) {
        EXPECT_TRUE(Near(p->Position(), h->hoseOut->Position())) << p->Name();
    }
    Frames(60);
    EXPECT_EQ(h->state, Hose::State::Idle) << "the killed launch never completes";

    // Two launches on the same points: both run to their ends; the first completion pumps.
    ASSERT_TRUE(h->Shoot());
    Frames(20);
    ASSERT_TRUE(h->Shoot());
    Frames(33);  // 53 frames after the first
    EXPECT_EQ(h->state, Hose::State::Pumping);
    h->Reload();
    Frames(40);  // the second launch, killed too, would have completed meanwhile
    EXPECT_EQ(h->state, Hose::State::Idle);
}

TEST_F(HoseTest, TheHandlesSwingToTheSideOfTheHose) {
    for (float side : {1.0f, -1.0f}) {
        SCOPED_TRACE(side);
        Hose* h = MakeHose({side, 0, 0});
        h->Aim({0, 3, 0});
        const Vec3 O = h->hoseOut->Position();
        ASSERT_TRUE(h->Shoot());
        Frames(12);  // the out handle's first move ends at 0.2 s
        EXPECT_NEAR(h->OutHandle()->Position().x, O.x + 0.1f * side, 0.02f);
        Frames(48);
        EXPECT_TRUE(Near(h->OutHandle()->Position(), O + Vec3{0, 0.3f, -0.1f}));
        EXPECT_TRUE(Near(h->InHandle()->Position(), Vec3{0, 3, 0} + Vec3{0, 0.3f, -0.1f}));
        World().Destroy(&h->GetObject());
        Frames(1);
    }
}

TEST(HoseRippleTest, TheNineWidthKeysAtGameTimeZero) {
    const float expected[] = {0.125f, 0.1843f, 0.1624f, 0.1786f, 0.1301f, 0.2459f, 0.7345f, 0.6562f, 0.364f};
    for (int k = 0; k < 9; ++k) {
        const float u = 0.125f * static_cast<float>(k);
        const float f = k < 3 ? 0.25f : (k < 6 ? 0.5f : 1.0f);
        EXPECT_NEAR(Hose::CurveFunction(u) * f, expected[k], 1e-4f) << k;
        EXPECT_GE(Hose::CurveFunction(u), 0.25f);
        EXPECT_LE(Hose::CurveFunction(u), 0.75f);
    }
}

TEST_F(HoseTest, PumpingRewritesTheLinesWidthCurveEveryFrame) {
    Hose* h = MakeHose({1, 0, 0});
    h->Aim({0, 3, 0});
    h->Shoot();
    Frames(55);
    ASSERT_EQ(h->state, Hose::State::Pumping);
    const auto& keys = h->GetObject().FindComponent<engine::Line>()->widthCurve.keys;
    ASSERT_EQ(keys.size(), 9u);
    const float t = static_cast<float>(engine::Time::GameTime());
    EXPECT_NEAR(keys[8].x, 1.0f, 1e-6f);
    EXPECT_NEAR(keys[8].y, Hose::CurveFunction(t + 1.0f), 1e-4f);
    const float before = keys[0].y;
    Frames(3);
    EXPECT_NE(keys[0].y, before);
    EXPECT_EQ(h->GetObject().FindComponent<engine::Line>()->widthMultiplier, 0.2f);
}

}  // namespace
}  // namespace tankrush_test
