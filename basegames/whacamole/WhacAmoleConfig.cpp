/*
 * Takes over one game's tuning values, moving in the shared range pointers and keeping only the
 * addresses of the two lists.
 */
#include "basegames/whacamole/WhacAmoleConfig.h"

#include <stdexcept>

namespace Kestro::BaseGames::WhacAmole {

WhacAmoleConfig::WhacAmoleConfig(float _initialTime, std::shared_ptr<PositiveFloatRange> _initialFrequencyRange,
                                 std::shared_ptr<PositiveFloatRange> _minFrequencyRange, float _frequencyReduction,
                                 uint32_t _initialEnemyReleasesPerWave, float _timeBetweenWaves, uint32_t _maxLevel,
                                 const SpotList& _spots, const PoolList& _enemiesPools)
    : initialTime(_initialTime),
      initialFrequencyRange(std::move(_initialFrequencyRange)),
      minFrequencyRange(std::move(_minFrequencyRange)),
      initialEnemyReleasesPerWave(_initialEnemyReleasesPerWave),
      frequencyReduction(_frequencyReduction),
      timeBetweenWaves(_timeBetweenWaves),
      maxLevel(_maxLevel),
      spots(&_spots),
      enemiesPools(&_enemiesPools) {
    // Tests the members, because the parameters are already empty after the moves. UpdateLevel
    // later dereferences the minimum range with no check of its own and relies on this one.
    if (!initialFrequencyRange || !minFrequencyRange) {
        throw std::invalid_argument("WhacAmoleConfig needs both an initial and a minimum frequency range");
    }
}

}  // namespace Kestro::BaseGames::WhacAmole
