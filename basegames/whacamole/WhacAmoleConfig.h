#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "basegames/whacamole/PositiveFloatRange.h"
#include "engine/core/Ref.h"

namespace Kestro::Utilities::Spawning {
class Pool;
}

namespace Kestro::BaseGames::WhacAmole {

class Spot;

/// The tuning of one whac-a-mole game, built once by the driver. The two lists are the driver's
/// own (shared, not copied) and must outlive the configuration; the ranges are shared objects.
class WhacAmoleConfig {
public:
    using SpotList = std::vector<engine::Ref<Spot>>;
    using PoolList = std::vector<engine::Ref<Utilities::Spawning::Pool>>;

    /// Throws std::invalid_argument when a range is missing.
    WhacAmoleConfig(float _initialTime, std::shared_ptr<PositiveFloatRange> _initialFrequencyRange,
                    std::shared_ptr<PositiveFloatRange> _minFrequencyRange, float _frequencyReduction,
                    uint32_t _initialEnemyReleasesPerWave, float _timeBetweenWaves, uint32_t _maxLevel,
                    const SpotList& _spots, const PoolList& _enemiesPools);

    /// Seconds of playing time before the first release after a start.
    float InitialTime() const { return initialTime; }
    /// Release intervals (s) at the start; the core reduces this very object at wave ends.
    const std::shared_ptr<PositiveFloatRange>& InitialFrequencyRange() const { return initialFrequencyRange; }
    /// Limits at which the reduction of each bound stops.
    const std::shared_ptr<PositiveFloatRange>& MinFrequencyRange() const { return minFrequencyRange; }
    /// Releases that make the first wave.
    uint32_t InitialEnemiesPerWaveLimit() const { return initialEnemyReleasesPerWave; }
    /// Seconds taken off one bound of the interval range at each wave end.
    float FrequencyReduction() const { return frequencyReduction; }
    /// Length of a break (s).
    float TimeBetweenWaves() const { return timeBetweenWaves; }
    uint32_t MaxLevel() const { return maxLevel; }
    /// Every spot of the board, in configured order.
    const SpotList& Spots() const { return *spots; }
    /// One pool per enemy kind, easiest first.
    const PoolList& EnemiesPools() const { return *enemiesPools; }

private:
    float initialTime = 0.0f;
    std::shared_ptr<PositiveFloatRange> initialFrequencyRange;
    std::shared_ptr<PositiveFloatRange> minFrequencyRange;
    uint32_t initialEnemyReleasesPerWave = 0;
    float frequencyReduction = 0.0f;
    float timeBetweenWaves = 0.0f;
    uint32_t maxLevel = 0;
    const SpotList* spots = nullptr;
    const PoolList* enemiesPools = nullptr;
};

}  // namespace Kestro::BaseGames::WhacAmole
