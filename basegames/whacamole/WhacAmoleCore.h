#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "basegames/whacamole/EnemyCallback.h"
#include "basegames/whacamole/PositiveFloatRange.h"
#include "basegames/whacamole/WhacAmoleConfig.h"
#include "basegames/whacamole/WhacAmoleStatus.h"

namespace engine {
class Object;
}

namespace Kestro::BaseGames::WhacAmole {

/// The frame-independent logic of the whac-a-mole base game: when enemies are released into
/// free spots, how many at once, from which pools, when a wave ends and how each wave end makes
/// the game harder. Owned by the driver, which adds the frame time to the timers and calls it.
/// All arithmetic is in 32-bit floats; draws come from engine::Random.
class WhacAmoleCore {
public:
    explicit WhacAmoleCore(WhacAmoleConfig _config);

    WhacAmoleStatus Status() const { return status; }
    /// The value FrequencyTimer must reach for the next release (s).
    float TimeToWait() const { return timeToWait; }
    /// Seconds of playing time since the last timer expiry; the driver adds the frame time.
    float FrequencyTimer() const { return frequencyTimer; }
    void SetFrequencyTimer(float value) { frequencyTimer = value; }
    /// Seconds into the current break; the driver adds the frame time.
    float BreakTimer() const { return breakTimer; }
    void SetBreakTimer(float value) { breakTimer = value; }

    /// Starts (or resumes after a break or a game over) the first wave's timing; nothing while Playing.
    void StartGame();
    /// Once FrequencyTimer reaches TimeToWait: releases 1 to ProbableSimultaneousEnemies - 1
    /// enemies (at least 1) and sets FrequencyTimer to 0. Called each frame while Playing.
    void TryToSpawnEnemy(EnemyCallback _afterHidAndNotDefeatEnemyCallback);
    /// Ends the break once BreakTimer reaches the time between waves. Called each frame during Break.
    void TryToFinishBreak();
    /// One release into a free spot, counted even when no spot is free or no enemy comes.
    void InstantiateEnemy(EnemyCallback _afterHidAndNotDefeatEnemyCallback);
    /// When the wave's releases are all counted: level up, Break, count back to 0.
    /// Throws PositiveFloatRangeException when a reduction breaks the range rules (nothing changes then).
    void CheckForWaveBreak();
    /// Off, with the log line "GameOver", unless already Off.
    void GameOver();

    // Progress, for games and tests.
    /// Completed waves, counted up to the maximum level.
    int32_t Level() const { return level; }
    /// Phases reached; phase p uses the first p + 1 pools.
    int32_t PhaseCounter() const { return phaseCounter; }
    int32_t LevelPhaseSize() const { return levelPhaseSize; }
    int32_t ReleasesCounter() const { return releasesCounter; }
    uint32_t EnemyReleasesPerWave() const { return enemyReleasesPerWave; }
    int32_t ProbableSimultaneousEnemies() const { return probableSimultaneousEnemies; }
    /// The current interval range: the configuration's initial range once started, else nullptr.
    const PositiveFloatRange* FrequencyRange() const { return frequencyRange.get(); }
    const WhacAmoleConfig& Config() const { return config; }

    /// Levels per phase: maxLevel over the pool count, rounded ties to even; 0 without pools.
    static int32_t PhaseSizeFor(uint32_t _maxLevel, size_t _poolCount);
    /// One wave end's reduction of the interval range: the lower bound first, then the upper.
    /// Returns false when the range was already at its minimum and did not change.
    static bool ReduceRange(PositiveFloatRange& _range, const PositiveFloatRange& _min, float _reduction);
    /// Runs the reductions of every wave end ahead (up to a very large number of waves) on copies;
    /// returns "" when they all keep the range rules, otherwise the wave end and the reason.
    static std::string CheckReductions(const PositiveFloatRange& _initial, const PositiveFloatRange& _min,
                                       float _reduction);

private:
    void UpdateLevel();
    engine::Object* GetRandomLeveledEnemy();

    WhacAmoleStatus status = WhacAmoleStatus::Off;
    WhacAmoleConfig config;
    int32_t level = 0;
    float timeToWait = 0.0f;
    std::shared_ptr<PositiveFloatRange> frequencyRange;
    float frequencyTimer = 0.0f;
    float breakTimer = 0.0f;
    int32_t releasesCounter = 0;
    uint32_t enemyReleasesPerWave = 0;
    int32_t levelPhaseSize = 0;
    int32_t phaseCounter = 0;
    int32_t probableSimultaneousEnemies = 1;
    std::vector<Spot*> freeSpots;  // scratch of InstantiateEnemy, kept to avoid allocating per release
};

}  // namespace Kestro::BaseGames::WhacAmole
