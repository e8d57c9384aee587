/*
 * Runs a cycle of waves on two timers that the caller advances. While playing, an expired wait
 * sets off a burst of releases, each taking a random free spot and an enemy from the pools opened
 * so far. Once the wave's releases are all counted, the wave check raises the difficulty and
 * starts a break, whose end leads straight back to playing. The release count ties these steps
 * together: releasing stops at the limit until the wave check sets it back to 0.
 */
#include "basegames/whacamole/WhacAmoleCore.h"

#include <cstdint>

#include "basegames/whacamole/PositiveFloatRangeException.h"
#include "basegames/whacamole/Spot.h"
#include "basegames/whacamole/WhacAmoleEnemy.h"
#include "engine/core/Object.h"
#include "engine/data/Log.h"
#include "engine/math/Numbers.h"
#include "engine/math/Random.h"
#include "framework/spawning/Pool.h"

namespace Kestro::BaseGames::WhacAmole {

namespace {
// Wave ends simulated by CheckReductions; far beyond any game.
constexpr int64_t kCheckedWaveEnds = 1000000;
}  // namespace

WhacAmoleCore::WhacAmoleCore(WhacAmoleConfig _config) : config(std::move(_config)) {
    freeSpots.reserve(config.Spots().size());
}

int32_t WhacAmoleCore::PhaseSizeFor(uint32_t _maxLevel, size_t _poolCount) {
    if (_poolCount == 0) return 0;
    // With 10 levels and 3 pools, 3.33 rounds to 3, so phases begin at levels 3, 6 and 9. Many
    // pools and few levels can give 0, which UpdateLevel tests for before its modulo.
    return engine::Numbers::RoundToInt(static_cast<float>(_maxLevel) / static_cast<float>(_poolCount));
}

bool WhacAmoleCore::ReduceRange(PositiveFloatRange& _range, const PositiveFloatRange& _min, float _reduction) {
    // From 2-3 s towards 0.75-1 s in steps of 0.15, the lower bound takes 9 steps to about 0.65,
    // and only then does the upper take 14 steps to about 0.9.
    if (_range.LowerLimit() > _min.LowerLimit()) {
        _range.UpdateLowerLimit(_range.LowerLimit() - _reduction);
        return true;
    }
    if (_range.UpperLimit() > _min.UpperLimit()) {
        _range.UpdateUpperLimit(_range.UpperLimit() - _reduction);
        return true;
    }
    return false;
}

std::string WhacAmoleCore::CheckReductions(const PositiveFloatRange& _initial, const PositiveFloatRange& _min,
                                           float _reduction) {
    // Works on a copy, so the trial leaves the caller's range as it was.
    PositiveFloatRange range = _initial;
    for (int64_t wave = 1; wave <= kCheckedWaveEnds; ++wave) {
        const float a = range.LowerLimit();
        const float b = range.UpperLimit();
        try {
            if (!ReduceRange(range, _min, _reduction)) return {};
        } catch (const PositiveFloatRangeException& e) {
            return "the reduction breaks the release range at wave end " + std::to_string(wave) + ": " + e.what();
        }
        // A step that changes nothing repeats for ever: the range is settled.
        if (range.LowerLimit() == a && range.UpperLimit() == b) return {};
    }
    return {};
}

void WhacAmoleCore::StartGame() {
    if (status == WhacAmoleStatus::Playing) return;
    status = WhacAmoleStatus::Playing;
    timeToWait = config.InitialTime();
    enemyReleasesPerWave = config.InitialEnemiesPerWaveLimit();
    // Shares the configuration's object, so reductions from earlier waves are still in it after a
    // restart.
    frequencyRange = config.InitialFrequencyRange();
    levelPhaseSize = PhaseSizeFor(config.MaxLevel(), config.EnemiesPools().size());
}

void WhacAmoleCore::TryToSpawnEnemy(EnemyCallback _afterHidAndNotDefeatEnemyCallback) {
    if (frequencyTimer < timeToWait) return;
    // [1, n): with 1 or 2 the count is always 1.
    const int count = engine::Random::Range(1, probableSimultaneousEnemies);
    // Calls beyond the wave's limit return at once, so a burst can't overrun the wave. Each
    // successful release draws a new wait, and the last one drawn counts.
    for (int i = 0; i < count; ++i) InstantiateEnemy(_afterHidAndNotDefeatEnemyCallback);
    frequencyTimer = 0.0f;
}

void WhacAmoleCore::TryToFinishBreak() {
    if (breakTimer >= config.TimeBetweenWaves()) {
        breakTimer = 0.0f;
        // Set directly and not through StartGame, which would put the wave size back to its
        // initial value.
        status = WhacAmoleStatus::Playing;
    }
}

void WhacAmoleCore::InstantiateEnemy(EnemyCallback _afterHidAndNotDefeatEnemyCallback) {
    // Both sides are widened because one is signed and the other unsigned.
    if (static_cast<int64_t>(releasesCounter) >= static_cast<int64_t>(enemyReleasesPerWave)) return;
    // Rebuilt for every release, since spots may have been taken or freed since the last one.
    freeSpots.clear();
    for (const engine::Ref<Spot>& ref : config.Spots()) {
        Spot* s = ref.get();
        if (s && !s->IsDestroyed() && !s->ocupied) freeSpots.push_back(s);
    }
    if (!freeSpots.empty()) {
        Spot* spot = freeSpots[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(freeSpots.size())))];
        engine::Object* enemyObject = GetRandomLeveledEnemy();
        WhacAmoleEnemy* enemy = enemyObject ? enemyObject->FindComponent<WhacAmoleEnemy>() : nullptr;
        if (enemy) {
            enemyObject->Switch(true);
            spot->SetEnemy(*enemy, _afterHidAndNotDefeatEnemyCallback);
            // Drawn only on success; after a failed release the previous wait applies again.
            if (frequencyRange) timeToWait = frequencyRange->GetRandom();
        } else if (enemyObject) {
            // A copy that cannot be an enemy goes back to its pool rather than stay out for good.
            enemyObject->Switch(false);
            engine::Log::Error(enemyObject->Name() + " has no Kestro.BaseGames.WhacAmole.WhacAmoleEnemy; not released");
        } else {
            engine::Log::Write("¡NO SE SPAWNEÓ ENEMIGO!");
        }
    }
    // Failed attempts count too, otherwise a full board would keep the wave from ending.
    if (releasesCounter < INT32_MAX) releasesCounter += 1;
}

void WhacAmoleCore::CheckForWaveBreak() {
    // Before the first start there is no range to reduce: no wave has run.
    if (!frequencyRange) return;
    if (static_cast<int64_t>(releasesCounter) >= static_cast<int64_t>(enemyReleasesPerWave)) {
        // Comes before the status and count change, and reduces the range as its own first step,
        // so an exception from the reduction leaves wave size, level, status and count untouched.
        UpdateLevel();
        status = WhacAmoleStatus::Break;
        releasesCounter = 0;
    }
}

void WhacAmoleCore::GameOver() {
    if (status == WhacAmoleStatus::Off) return;
    engine::Log::Write("GameOver");
    status = WhacAmoleStatus::Off;
}

void WhacAmoleCore::UpdateLevel() {
    // 1. One bound a step; the last step of each bound may go below its minimum.
    ReduceRange(*frequencyRange, *config.MinFrequencyRange(), config.FrequencyReduction());
    // 2. Every wave end, also at the maximum level.
    enemyReleasesPerWave += 2;
    // 3-4.
    if (static_cast<int64_t>(level) >= static_cast<int64_t>(config.MaxLevel()) || level == INT32_MAX) return;
    level += 1;
    // 5. A new phase: one more pool in use, and maybe one more simultaneous release.
    if (levelPhaseSize >= 1 && level % levelPhaseSize == 0) {
        // The cap is half the spots: 9 spots give 4.5, rounded to 4. As the draw excludes its
        // upper end, that means at most 3 releases at once. The first raise, from 1 to 2, still
        // yields single releases.
        const int32_t cap = engine::Numbers::RoundToInt(static_cast<float>(config.Spots().size()) * 0.5f);
        if (probableSimultaneousEnemies < cap) probableSimultaneousEnemies += 1;
        phaseCounter += 1;
    }
}

engine::Object* WhacAmoleCore::GetRandomLeveledEnemy() {
    const auto& pools = config.EnemiesPools();
    int64_t n = static_cast<int64_t>(pools.size());
    // Phase 0 draws from the first pool only, and each phase adds the next one until all are in
    // use. With no pools n stays 0 and nothing is drawn.
    if (phaseCounter < n - 1) n = phaseCounter + 1;
    if (n <= 0) return nullptr;
    const int index = engine::Random::Range(0, static_cast<int>(n));
    Utilities::Spawning::Pool* pool = pools[static_cast<size_t>(index)].get();
    if (!pool || pool->IsDestroyed()) return nullptr;
    return pool->GetObject();
}

}  // namespace Kestro::BaseGames::WhacAmole
