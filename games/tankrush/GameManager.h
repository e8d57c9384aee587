#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Registry.h"
#include "engine/time/Routine.h"
#include "engine/ui/Text.h"
#include "framework/GameManager.h"
#include "framework/tools/Bar.h"
#include "framework/tools/FloatValue.h"
#include "games/tankrush/Enemy.h"
#include "games/tankrush/EnemyType.h"
#include "games/tankrush/LaneBehaviour.h"
#include "shell/Counter.h"
#include "shell/HUD.h"

namespace engine {
class Object;
class ObjectTemplate;
}  // namespace engine

namespace Tarvelo::Tankrush {

/// The manager of the tanker-runner scene. The truck starts with 100 units of fuel; after the
/// countdown enemies come into the two lanes at an interval from four pooled copies, take a slot
/// and drain the fuel with their hoses. A tap (read here each frame with a ray from the camera,
/// also while paused) costs an enemy one point of health; defeats are counted by kind on three
/// labels, and every few defeats the round rises: a shorter interval and a wider range of types.
/// When the fuel runs out the HUD's game-over panel shows the defeats, once; play goes on behind it.
class GameManager : public Kestro::GameManager {
public:
    /// Names of the types counted on the labels, by label index.
    static constexpr const char* kKindNames[3] = {"Motorcycle", "Car", "Pickup"};
    /// The label index of a type's asset name, or -1.
    static int KindIndex(std::string_view name);

    /// The spawn interval, seconds of game time.
    float enemyFrequency = 1.0f;
    /// The truck's fuel, 0 to 100: the asset every hose drains.
    Kestro::Common::FloatValue* truckFuel = nullptr;
    engine::Ref<LaneBehaviour> leftLane;
    engine::Ref<LaneBehaviour> rightLane;
    /// The enemy template (its root carries a Tarvelo.Tankrush.Enemy).
    const engine::ObjectTemplate* enemyTemplate = nullptr;
    /// The types, easiest first.
    std::vector<EnemyType*> enemyTypes;
    /// The enemies' attack target.
    engine::Ref<engine::Object> truck;
    engine::Ref<Tarvelo::Common::Counter> counter;
    engine::Ref<Tarvelo::Common::HUD> valvebashHUD;
    engine::Ref<Kestro::Tools::Bar> bar;
    int32_t round = 0;
    /// The defeat counters, by the same index as the kinds.
    std::vector<engine::Ref<engine::Text>> enemyCountText;

    /// The countdown ended: spawning starts.
    void OnCounterEnded() { startGame = true; }
    /// A free lane, the left one first; none when both are full.
    LaneBehaviour* GetAvailableLane() const;
    /// The first pooled enemy not out; none when all four are.
    Enemy* GetEnemy() const;
    /// The round-up when due, then a type drawn between the bounds.
    EnemyType* GetRandomEnemyType();
    /// A spawn attempt: a lane, an enemy, a type, on, into the lane.
    void SpawnEnemy();
    /// A defeat: the interval restarts, the lanes close up, the round and the kind count it.
    void EnemyKilled(Enemy* enemy);
    /// The tutorial 0.1 s after the start.
    engine::Routine StartTutorialCorroutine();

    bool StartGame() const { return startGame; }
    bool IsGameOver() const { return gameOver; }
    int32_t EnemyKilledPerRound() const { return enemyKilledPerRound; }
    int32_t KillsForPassRound() const { return killsForPassRound; }
    int32_t MaxDifficultEnemy() const { return MaxDifficucultEnemy; }
    int32_t MinDifficultEnemy() const { return MinDifficucultEnemy; }
    const std::vector<int32_t>& EnemiesKilled() const { return enemyKilled; }
    const std::vector<engine::Ref<Enemy>>& EnemyPool() const { return enemyPool; }
    /// Every defeat so far: the stage's record.
    int32_t Defeats() const;

    static void Describe(engine::TypeBuilder<GameManager>& b);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnFirstFrame() override;
    void OnUpdate() override;

private:
    static void Check(const GameManager& g, engine::ValidationReport& report);
    void Subscribe(bool on);
    void Tap();
    void RoundUp();
    void ShowGameOver();

    float lastSpawn = 0.0f;
    std::vector<engine::Ref<Enemy>> enemyPool;
    bool startGame = false;
    int32_t enemyKilledPerRound = 0;
    int32_t killsForPassRound = 4;
    std::vector<int32_t> enemyKilled;
    int32_t MaxDifficucultEnemy = 0;
    int32_t MinDifficucultEnemy = 0;
    bool gameOver = false;
    std::string logLine;  // reused for "round: ..."

};

}  // namespace Tarvelo::Tankrush
