// A road enemy's life in the real scene: spawned into a slot it glides there, attacks (the look's
// "startAttack", its attack firing the hose), shows its damage stages at three taps, is removed
// 1 s later back into the pool, and those behind it close up. Looks come from per-type pools.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/data/Trace.h"
#include "engine/time/Time.h"
#include "games/tankrush/Enemy.h"
#include "games/tankrush/EnemyRenderer.h"
#include "games/tankrush/GameManager.h"
#include "games/tankrush/Hose.h"
#include "tests/games/tankrush/TankrushFixture.h"

namespace tankrush_test {
namespace {

using engine::Vec3;
using Tarvelo::Tankrush::Enemy;
using Tarvelo::Tankrush::EnemyRenderer;
using Tarvelo::Tankrush::Hose;

class EnemyTest : public TankrushTest {
protected:
    void SetUp() override {
        TankrushTest::SetUp();
        LoadScene();
    }
    /// Spawns one enemy now and returns it (the pool's first free copy).
    Enemy* Spawn() {
        Enemy* e = manager->GetEnemy();
        manager->SpawnEnemy();
        return e && e->GetObject().IsOn() ? e : nullptr;
    }
    static std::vector<bool> Layers(const Enemy& e) {
        std::vector<bool> shown;
        for (const auto& l : e.CurrentRenderer()->DamageLayers()) shown.push_back(l->SwitchedOn());
        return shown;
    }
};

TEST_F(EnemyTest, ALifeFromSpawnToSlotAttackThreeTapsAndRemovalOneSecondLater) {
    KillLog kills;
    engine::Trace::ClearCaptured();
    Enemy* e = Spawn();
    ASSERT_NE(e, nullptr);
    ASSERT_NE(e->type, nullptr);
    EXPECT_EQ(e->type->AssetName(), "Motorcycle") << "round 0 draws the first type only";
    EXPECT_EQ(e->health, 3.0f);
    const Vec3 slot = e->TargetPosition();
    EXPECT_NEAR(slot.x, -1.72f, 1e-4f);
    EXPECT_NEAR(slot.y, 0.45f, 1e-4f);
    // Left lane: not mirrored, the hose at its offset as configured; it starts at y = 0, z = -8.
    EXPECT_EQ(e->Container()->LocalScale().x, 1.0f);
    EXPECT_NEAR(e->MyHose()->GetObject().LocalPosition().x, e->type->positionOffset.x, 1e-6f);
    EXPECT_EQ(e->GetObject().Position().y, 0.0f);
    EXPECT_EQ(e->GetObject().Position().z, -8.0f);
    EXPECT_EQ(Layers(*e), (std::vector<bool>{false, false, false}));

    // The glide takes timeToReachPosition (1.2 s); then the look attacks and the hose launches.
    auto* hose = dynamic_cast<Hose*>(e->MyHose());
    ASSERT_NE(hose, nullptr);
    ASSERT_TRUE(RunUntil([&] { return Count(TraceOf("trigger"), "TankrushLook_Motorcycle(Clone) startAttack") == 1; }, 90));
    EXPECT_NEAR(e->GetObject().Position().y, slot.y, 0.06f);
    ASSERT_TRUE(RunUntil([&] { return hose->state == Hose::State::Pumping; }, 90));
    Frames(1);
    EXPECT_LT(manager->truckFuel->Value, 100.0f) << "pumping drains the truck's fuel";

    // Three taps: light, medium, heavy, each with the punch; the third brings the health to 0.
    const std::vector<std::vector<bool>> stages{{true, false, false}, {false, true, false}, {false, false, true}};
    for (size_t i = 0; i < 3; ++i) {
        e->TakeDamage(1);
        EXPECT_EQ(Layers(*e), stages[i]) << i;
    }
    EXPECT_EQ(Count(TraceOf("sound"), "sfx RealisticPunch"), 3);
    EXPECT_EQ(e->health, 0.0f);
    Frames(59);
    EXPECT_TRUE(kills.killed.empty()) << "the removal waits 1 s";
    EXPECT_EQ(hose->state, Hose::State::Pumping) << "a defeated enemy keeps pumping for its last second";
    Frames(2);
    ASSERT_EQ(kills.killed, (std::vector<Enemy*>{e}));
    EXPECT_FALSE(e->GetObject().SwitchedOn());
    EXPECT_FALSE(e->HasSlot());
    EXPECT_EQ(e->GetObject().Position().x, 0.0f);
    EXPECT_EQ(hose->state, Hose::State::Idle);
    EXPECT_EQ(manager->EnemiesKilled()[0], 1);
    EXPECT_EQ(Count(TraceOf("sound"), "sfx Explotion"), 0) << "no tap after the killing tap: no explosion sound";

    // The next life of the same copy wears the same look, fresh: nothing was copied or destroyed.
    const size_t looks = e->Container()->ChildCount();
    EXPECT_EQ(looks, 3u) << "one look per type, made at load";
    Enemy* again = Spawn();
    ASSERT_EQ(again, e);
    EXPECT_EQ(e->Container()->ChildCount(), looks);
    EXPECT_EQ(Layers(*e), (std::vector<bool>{false, false, false}));
    EXPECT_FALSE(e->CurrentRenderer()->IsInExplotion());
}

TEST_F(EnemyTest, TapsDuringTheLastSecondExplodeOnceAndTheDefeatIsCountedOnce) {
    KillLog kills;
    Enemy* e = Spawn();
    ASSERT_NE(e, nullptr);
    Frames(5);
    for (int i = 0; i < 3; ++i) e->TakeDamage(1);
    engine::Trace::ClearCaptured();
    e->TakeDamage(1);  // health 0: the explosion, its sound, the heavy overlay again
    e->TakeDamage(1);
    EXPECT_EQ(Count(TraceOf("sound"), "sfx Explotion"), 1);
    EXPECT_EQ(Count(TraceOf("sound"), "sfx RealisticPunch"), 0) << "the punch is silent once exploding";
    EXPECT_EQ(Layers(*e), (std::vector<bool>{false, false, true}));
    Frames(70);
    EXPECT_EQ(kills.killed.size(), 1u);
    EXPECT_EQ(manager->EnemiesKilled()[0], 1);
}

TEST_F(EnemyTest, TheRightLaneMirrorsTheLookAndHoseAndThoseBehindALeaverCloseUp) {
    Enemy* a = Spawn();  // left, slot 0
    Enemy* b = Spawn();  // left, slot 1
    Enemy* c = Spawn();  // right, slot 0
    ASSERT_TRUE(a && b && c);
    EXPECT_NEAR(b->TargetPosition().y, 0.45f - 2.15f, 1e-4f);
    EXPECT_GT(c->TargetPosition().x, 0.0f);
    EXPECT_EQ(c->Container()->LocalScale().x, -1.0f);
    EXPECT_FALSE(c->IsFlipped());
    EXPECT_NEAR(c->MyHose()->GetObject().LocalPosition().x, -c->type->positionOffset.x, 1e-6f);
    Frames(90);
    const Vec3 bSlot = b->TargetPosition();
    // The same slot again changes nothing: no new glide.
    b->SetPosition(bSlot);
    EXPECT_EQ(b->state, Enemy::State::MovingToSlot);
    Frames(1);
    EXPECT_NEAR(b->GetObject().Position().y, bSlot.y, 0.1f);

    for (int i = 0; i < 3; ++i) a->TakeDamage(1);
    Frames(61);
    ASSERT_FALSE(a->GetObject().SwitchedOn());
    EXPECT_NEAR(b->TargetPosition().y, 0.45f, 1e-4f) << "closed up to slot 0";
    const float from = b->GetObject().Position().y;
    Frames(3);
    EXPECT_GT(b->GetObject().Position().y, from) << "it glides up from where it stood";
    EXPECT_NEAR(c->TargetPosition().y, 0.45f, 1e-4f) << "the other lane's occupant stays";
    Frames(90);
    EXPECT_NEAR(b->GetObject().Position().y, 0.45f, 0.06f);
}

}  // namespace
}  // namespace tankrush_test

namespace tankrush_test {
namespace {

/// A look built in code with `layers` damage layers and full health `health`.
EnemyRenderer* MakeLook(engine::World& world, size_t layers, float health) {
    engine::Object* o = world.CreateObject("Look");
    auto* r = o->AttachComponent<EnemyRenderer>();
    std::vector<engine::Ref<engine::Object>> list;
    for (size_t i = 0; i < layers; ++i) list.emplace_back(world.CreateObject("Layer" + std::to_string(i), o));
    r->health = health;
    r->SetLayersForTest(std::move(list));
    return r;
}

TEST_F(TankrushTest, TheDamageStagesShareTheHealthOverTheLayersWithALittleSlack) {
    const struct {
        size_t layers;
        float health;
        float before;  // the health before the hit
        int shown;     // the layer shown, -1 for none
    } rows[] = {
        {3, 6.9f, 6.9f, 0}, {3, 6.9f, 4.6f, 1}, {3, 6.9f, 2.3f, 2}, {3, 3.0f, 3.0f, 0}, {3, 3.0f, 1.0f, 2},
        {3, 3.0f, 4.0f, -1}, {1, 3.0f, 3.0f, -1}, {2, 4.0f, 4.0f, 1}, {0, 3.0f, 3.0f, -1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::to_string(row.layers) + " layers, " + std::to_string(row.before) + " of " + std::to_string(row.health));
        EnemyRenderer* r = MakeLook(World(), row.layers, row.health);
        Frames(1);
        r->SetDamage(row.before);
        for (size_t i = 0; i < row.layers; ++i) {
            EXPECT_EQ(r->DamageLayers()[i]->SwitchedOn(), static_cast<int>(i) == row.shown) << i;
        }
        World().Destroy(&r->GetObject());
        Frames(1);
    }
}

}  // namespace
}  // namespace tankrush_test
