// The oscillator: a sine of game time around the position at its first frame, restarted by Reset.
#include <cmath>

#include "engine/time/Time.h"
#include "framework/tools/Oscillator.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::Vec3;
using Kestro::Utilities::Animation::Oscillator;
using OscillatorTest = testing_support::EngineTest;

void ExpectAt(const engine::Object& o, Vec3 centre, Vec3 factor, double phase) {
    const Vec3 want = centre + factor * static_cast<float>(std::sin(phase));
    EXPECT_NEAR(o.Position().x, want.x, 1e-4f);
    EXPECT_NEAR(o.Position().y, want.y, 1e-4f);
    EXPECT_NEAR(o.Position().z, want.z, 1e-4f);
}

TEST_F(OscillatorTest, SwingsAroundTheFirstFramePositionWithTheGamePhase) {
    Frames(30);  // the game has run half a second before the oscillator appears
    engine::Object* o = World().CreateObject("Enemy");
    o->SetPosition({1, 2, 0});
    auto* osc = o->AttachComponent<Oscillator>();
    osc->oscillationFactor = {0.5f, 0.25f, 0};
    osc->speed = 3.0f;
    for (int i = 0; i < 20; ++i) {
        Frames(1);
        ExpectAt(*o, {1, 2, 0}, {0.5f, 0.25f, 0}, engine::Time::GameTime() * 3.0);
    }
    // Reset: the phase starts again from here, around where it stands now.
    const Vec3 here = o->Position();
    const double start = engine::Time::GameTime();
    osc->Reset();
    Frames(7);
    ExpectAt(*o, here, {0.5f, 0.25f, 0}, (engine::Time::GameTime() - static_cast<double>(static_cast<float>(start))) * 3.0);
}

}  // namespace
