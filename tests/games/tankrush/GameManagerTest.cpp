// The runner manager in the real scene: the rounds as a table (defeats -> round, interval, defeats
// per round, type bounds), spawning only after the countdown and at its interval, taps by ray (also
// while paused), the fuel bar and the game over, once.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/camera/Camera.h"
#include "engine/core/Object.h"
#include "engine/data/Log.h"
#include "engine/physics/BoxShape3D.h"
#include "engine/time/Time.h"
#include "framework/tools/Bar.h"
#include "games/tankrush/GameManager.h"
#include "shell/Counter.h"
#include "shell/HUD.h"
#include "tests/games/tankrush/TankrushFixture.h"

namespace tankrush_test {
namespace {

using Tarvelo::Tankrush::Enemy;
using Tarvelo::Tankrush::GameManager;

int LogLines(const std::string& text) {
    int n = 0;
    for (const std::string& l : engine::Log::Captured()) n += l.find(text) != std::string::npos ? 1 : 0;
    return n;
}

class GameManagerTest : public TankrushTest {
protected:
    void SetUp() override {
        TankrushTest::SetUp();
        LoadScene();
    }
    int OutCount() const {
        int n = 0;
        for (const auto& e : manager->EnemyPool()) n += e->GetObject().IsOn() ? 1 : 0;
        return n;
    }
};

TEST_F(GameManagerTest, RoundsRiseAtTheirDefeatCountsAndSetIntervalAndTypeBounds) {
    ASSERT_EQ(manager->enemyTypes.size(), 3u);
    // Before the first round-up: the scene's 2 s and 4 defeats; the first draws never round up.
    EXPECT_EQ(manager->enemyFrequency, 2.0f);
    EXPECT_EQ(manager->KillsForPassRound(), 4);
    for (int i = 0; i < 3; ++i) manager->EnemyKilled(nullptr);
    EXPECT_EQ(manager->GetRandomEnemyType(), manager->enemyTypes[0]);
    EXPECT_EQ(manager->round, 0);
    EXPECT_EQ(LogLines("round: "), 0);
    manager->EnemyKilled(nullptr);
    const struct {
        int round;
        float interval;
        int kills;  // defeats for the next round-up
        int min, max;
    } rows[] = {
        {1, 1.5f, 6, 0, 2}, {2, 1.0f, 6, 0, 2},  {3, 0.5f, 8, 0, 2},  {4, 1.0f, 8, 0, 3},  {5, 0.8f, 8, 0, 3},
        {6, 0.6f, 8, 1, 3}, {7, 0.5f, 8, 1, 3},  {8, 0.4f, 8, 1, 3},  {9, 0.3f, 8, 1, 3},  {10, 0.2f, 8, 1, 3},
        {11, 0.1f, 8, 1, 3}, {12, 0.1f, 8, 2, 3}, {13, 0.05f, 12, 2, 3}, {14, 0.05f, 12, 2, 3},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.round);
        std::set<EnemyType*> drawn{manager->GetRandomEnemyType()};
        EXPECT_EQ(manager->round, row.round);
        EXPECT_EQ(LogLines("round: " + std::to_string(row.round)), 1);
        EXPECT_NEAR(manager->enemyFrequency, row.interval, 1e-4f);
        EXPECT_EQ(manager->KillsForPassRound(), row.kills);
        EXPECT_EQ(manager->MinDifficultEnemy(), row.min);
        EXPECT_EQ(manager->MaxDifficultEnemy(), row.max);
        for (int i = 0; i < 60; ++i) drawn.insert(manager->GetRandomEnemyType());
        std::set<EnemyType*> bounds;
        for (int i = row.min; i < row.max; ++i) bounds.insert(manager->enemyTypes[static_cast<size_t>(i)]);
        EXPECT_EQ(drawn, bounds);
        EXPECT_EQ(manager->round, row.round) << "draws without defeats hold the round";
        // Defeats past the threshold are lost at the round-up.
        for (int i = 0; i < row.kills + 3; ++i) manager->EnemyKilled(nullptr);
    }
}

TEST_F(GameManagerTest, NoEnemyBeforeTheCountdownThenOneAnIntervalAndAttemptsOnAFullRoadWait) {
    // The countdown runs for over 2 s, the interval: still nothing comes before it ends.
    ASSERT_TRUE(RunUntil([&] { return manager->StartGame(); }, 600));
    EXPECT_GT(engine::Time::FrameCount(), 130);
    EXPECT_EQ(OutCount(), 0) << "nothing before the countdown ends";
    ASSERT_TRUE(RunUntil([&] { return OutCount() == 1; }, 5));
    int last = 0;
    for (int want = 2; want <= 4; ++want) {
        int f = 0;
        while (OutCount() < want && f < 200) {
            Frames(1);
            ++f;
        }
        EXPECT_NEAR(f, 121, 2) << "one interval of 2 s";
        last = f;
    }
    (void)last;
    Frames(400);  // both lanes full: attempts only restart the interval
    EXPECT_EQ(OutCount(), 4);
    // A defeat restarts the interval: the next comes one interval after it.
    Enemy* first = manager->EnemyPool()[0].get();
    for (int i = 0; i < 3; ++i) first->TakeDamage(1);
    ASSERT_TRUE(RunUntil([&] { return OutCount() == 3; }, 70));
    int f = 0;
    while (OutCount() < 4 && f < 200) {
        Frames(1);
        ++f;
    }
    EXPECT_NEAR(f, 121, 2);
}

TEST_F(GameManagerTest, ATapHitsTheEnemyUnderItAlsoWhilePausedAndATaggedDecorationTakesItHarmlessly) {
    Enemy* e = manager->GetEnemy();
    manager->SpawnEnemy();
    Frames(90);
    const engine::Camera* cam = engine::Camera::Main();
    ASSERT_NE(cam, nullptr);
    const engine::Vec3 s = cam->WorldToScreen(e->GetObject().Position());
    TapAt tap;
    Engine().AddInputSource(&tap);
    manager->valvebashHUD->StartPauseMenu();
    ASSERT_EQ(engine::Time::TimeScale(), 0.0f);
    tap.at = {s.x, s.y};
    tap.frame = engine::Time::FrameCount() + 1;
    Frames(3);
    EXPECT_EQ(e->health, 2.0f) << "taps land during the pause";

    // An object tagged "Enemy" without an enemy in front of it: the tap is taken, nothing breaks.
    engine::Object* decoy = World().CreateObject("Decoy");
    decoy->SetTag("Enemy");
    decoy->SetPosition(e->GetObject().Position() + engine::Vec3{0, 0, -1});
    decoy->AttachComponent<engine::BoxShape3D>()->SetSize({3, 3, 0.2f});
    tap.frame = engine::Time::FrameCount() + 1;
    Frames(3);
    EXPECT_EQ(e->health, 2.0f);
    Engine().RemoveInputSource(&tap);
}

TEST_F(GameManagerTest, TheBarFollowsTheFuelAndTheGameIsOverOnceBelowAHundredth) {
    auto* bar = manager->bar.get();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(manager->truckFuel->Value, 100.0f);
    manager->truckFuel->Value = 250;
    Frames(1);
    EXPECT_EQ(bar->FillAmount(), 1.0f);
    manager->truckFuel->Value = 42;
    Frames(1);
    EXPECT_NEAR(bar->FillAmount(), 0.42f, 1e-5f);
    manager->truckFuel->Value = 0.005f;  // the float remains of the drains: empty
    Frames(1);
    EXPECT_TRUE(manager->IsGameOver());
    EXPECT_LT(bar->FillAmount(), 1e-4f) << "the bar reads empty at the game over";
    EXPECT_EQ(manager->valvebashHUD->ShownPanel(), Tarvelo::Common::HUD::Shown::GameOver);
    manager->truckFuel->Value = -5;
    Frames(30);
    EXPECT_EQ(LogLines("GameOver"), 1) << "once, however long the fuel stays empty";
    EXPECT_EQ(bar->FillAmount(), 0.0f);
}

}  // namespace
}  // namespace tankrush_test
