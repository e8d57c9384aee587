// Particle effects run in game time, headless, with their own seeded random source.
#include <gtest/gtest.h>

#include "engine/math/Random.h"
#include "engine/render/ParticleSystem.h"
#include "engine/time/Time.h"
#include "tests/engine/render/RenderFixture.h"

namespace {

using render_tests::RenderTest;

// Each test describes its effect as JSON fields and steps it with Frames at sixty frames a second,
// so expected counts follow from frame numbers.
class RenderParticles : public RenderTest {
protected:
    // The fields are spliced in after a trailing comma, so they must be at least one JSON member,
    // without braces. A failed load gives nullptr, which the tests assert on before using the
    // effect.
    engine::ParticleSystem* Effect(const std::string& fields) {
        if (!Load(R"({"name": "Fx", "components": [{"type": "ParticleSystem", "sprite": "Demo/particle", )" + fields + "}]}")) {
            return nullptr;
        }
        return World().FindPath("Fx")->FindComponent<engine::ParticleSystem>();
    }
};

TEST_F(RenderParticles, BurstsLiveTheirLifetimeAndOneShotsEnd) {
    auto* fx = Effect(R"("looping": false, "duration": 1, "rateOverTime": 0, "startLifetime": 0.5,
                         "bursts": [{"time": 0, "count": 10}, {"time": 0.25, "count": 5}])");
    ASSERT_NE(fx, nullptr);
    Frames(1);
    EXPECT_EQ(fx->ParticleCount(), 10);
    Frames(15);  // 0.27 s: the second burst came
    EXPECT_EQ(fx->ParticleCount(), 15);
    Frames(15);  // 0.52 s: the first burst's particles are gone
    EXPECT_EQ(fx->ParticleCount(), 5);
    EXPECT_TRUE(fx->IsPlaying());
    // That makes 81 frames, 1.35 s: past the second burst's end at 0.75 s and the cycle's at 1 s.
    Frames(50);
    EXPECT_EQ(fx->ParticleCount(), 0);
    EXPECT_FALSE(fx->IsPlaying()) << "a one-shot ends when its cycle and its particles are over";
    fx->Play();
    Frames(1);
    EXPECT_EQ(fx->ParticleCount(), 10) << "Play starts a new cycle";
}

TEST_F(RenderParticles, RateStopPauseAndCap) {
    // A lifetime of 100 s means no particle dies during the test, so the count is simply what was
    // emitted.
    auto* fx = Effect(R"("rateOverTime": 30, "startLifetime": 100, "maxParticles": 50)");
    ASSERT_NE(fx, nullptr);
    Frames(60);
    EXPECT_EQ(fx->ParticleCount(), 30) << "30 a second for one second";

    engine::Time::SetTimeScale(0.0f);
    Frames(30);
    EXPECT_EQ(fx->ParticleCount(), 30) << "paused with the game";
    fx->useRealTime = true;
    Frames(30);
    EXPECT_EQ(fx->ParticleCount(), 45) << "an effect in unscaled time runs on";
    fx->useRealTime = false;
    engine::Time::SetTimeScale(1.0f);

    // Another second would add 30 to the 45 already alive; the cap holds the count at 50.
    Frames(60);
    EXPECT_EQ(fx->ParticleCount(), 50) << "never more than maxParticles";
    // Both calls are needed: Clear alone would let the rate refill the effect, and Stop alone
    // would leave the 50 long-lived particles.
    fx->Stop();
    fx->Clear();
    Frames(30);
    EXPECT_EQ(fx->ParticleCount(), 0);
    // Emitting by operation name works on a stopped effect and shows at once, with no frame in
    // between.
    EXPECT_TRUE(fx->CallOperation("Emit", 7));
    EXPECT_EQ(fx->ParticleCount(), 7);
}

TEST_F(RenderParticles, AnEffectLooksTheSameForTheSameSeedAndLeavesTheGameRandomAlone) {
    const std::string fields = R"("rateOverTime": 20, "startSpeed": [0.5, 3], "spread": 360, "radius": 0.5, "startLifetime": 5)";
    auto* fx = Effect(fields);
    ASSERT_NE(fx, nullptr);
    engine::Random::Seed(99);
    const float before = engine::Random::Value();
    // Seeding again rewinds the source, so a single draw by the effect during the 40 frames would
    // change the next value.
    engine::Random::Seed(99);
    Frames(40);
    EXPECT_EQ(engine::Random::Value(), before) << "the game's random source was not drawn from";
    const engine::Bounds first = fx->GetBounds();

    Restart(engine::EngineConfig{});
    fx = Effect(fields);
    ASSERT_NE(fx, nullptr);
    Frames(40);
    const engine::Bounds second = fx->GetBounds();
    // Compared exactly, without tolerance: the same steps from the same seed must give identical
    // floats.
    EXPECT_EQ(first.center, second.center);
    EXPECT_EQ(first.size, second.size);
    // Without this, two empty effects would compare equal and pass.
    EXPECT_GT(first.size.x, 1.0f) << "particles spread out";
}

}  // namespace
