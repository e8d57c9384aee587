#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "basegames/whacamole/EnemyCallback.h"
#include "basegames/whacamole/WhacAmoleStatus.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Registry.h"

namespace engine {
class ObjectTemplate;
}

namespace Kestro::Utilities::Spawning {
class Pool;
}

namespace Kestro::BaseGames::WhacAmole {

class Spot;
class WhacAmoleCore;

/// The whac-a-mole driver: holds the scene-configured tuning, makes one pool per enemy template
/// on its own scene object, builds the core at creation and advances it each frame by the
/// frame's game time (nothing moves while paused). Games call StartGame, InstantInstanceEnemy,
/// CheckForWaveUpdate and GameOver. Bad tuning is refused when the scene loads.
class WhacAmoleBehaviour : public engine::Component {
public:
    WhacAmoleBehaviour();
    ~WhacAmoleBehaviour() override;
    static void Describe(engine::TypeBuilder<WhacAmoleBehaviour>& b);

    /// Passed to every release; called with the spot when an enemy hides undefeated. Set by code.
    EnemyCallback hideEnemyCallback;
    /// The board's spots, in the order used for random choice.
    std::vector<engine::Ref<Spot>> spots;
    /// Bounds (s) of the first release interval range and of the minimum range.
    float initialHighFrequency = 3.0f;
    float initialLowFrequency = 2.0f;
    float minHighFrequency = 1.0f;
    float minLowFrequency = 0.75f;

    /// Number of occupied spots.
    int32_t ActiveEnemies() const;
    /// The core's status; Off when the core could not be built.
    WhacAmoleStatus Status() const;

    /// Starts the core unless it is Playing.
    void StartGame();
    /// While Playing with no spot occupied: one release now, without touching the release timer.
    void InstantInstanceEnemy();
    /// The core's wave check; nothing while Off, so a late enemy cannot restart a finished game.
    void CheckForWaveUpdate();
    void GameOver();

    // Editing of the template list (tooling); the pools are made from it at creation.
    /// Appends newEnemyGO unless it is unset or already listed.
    void AddNewEnemy();
    void ClearNewEnemy();
    /// Removes the template at that index; an index out of range does nothing.
    void RemoveEnemyAt(int32_t _index);
    /// Whether a listed template has exactly that name.
    bool HasAlreadyThisEnemy(const std::string& _name) const;

    /// The core, or nullptr before creation or when the tuning was refused.
    WhacAmoleCore* Core() const { return core.get(); }
    /// One pool per enemy template, made at creation, same order.
    const std::vector<engine::Ref<Utilities::Spawning::Pool>>& EnemiesPools() const { return enemiesPools; }
    const std::vector<const engine::ObjectTemplate*>& EnemiesTemplates() const { return enemiesTemplates; }

protected:
    void OnCreate() override;
    void OnUpdate() override;

private:
    static void CheckConfiguration(const WhacAmoleBehaviour& d, engine::ValidationReport& report);

    float initialTime = 3.0f;
    float frequencyReduction = 0.15f;
    uint32_t initialEnemyReleasesPerWave = 5;
    uint32_t maxLevel = 10;
    float timeBetweenWaves = 3.0f;
    std::vector<const engine::ObjectTemplate*> enemiesTemplates;
    const engine::ObjectTemplate* newEnemyGO = nullptr;
    std::unique_ptr<WhacAmoleCore> core;
    std::vector<engine::Ref<Utilities::Spawning::Pool>> enemiesPools;
};

}  // namespace Kestro::BaseGames::WhacAmole
