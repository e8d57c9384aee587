/*
 * Drives the whac-a-mole game from a component. OnCreate turns the described fields into enemy
 * pools, two ranges and a configuration, and builds from them the WhacAmoleCore that holds the
 * game's status and timers. OnUpdate adds the frame's time to the timer of the current status and
 * lets the core decide whether to end the break or spawn. The game operations forward to that core
 * and do nothing without one, whereas the template operations edit only the list, from which pools
 * are made in OnCreate.
 */
#include "basegames/whacamole/WhacAmoleBehaviour.h"

#include <optional>

#include "basegames/whacamole/PositiveFloatRange.h"
#include "basegames/whacamole/PositiveFloatRangeException.h"
#include "basegames/whacamole/Spot.h"
#include "basegames/whacamole/WhacAmoleConfig.h"
#include "basegames/whacamole/WhacAmoleCore.h"
#include "basegames/whacamole/WhacAmoleEnemy.h"
#include "engine/core/Object.h"
#include "engine/data/Log.h"
#include "engine/math/Numbers.h"
#include "engine/scene/ObjectData.h"
#include "engine/time/Time.h"
#include "framework/spawning/Pool.h"

namespace Kestro::BaseGames::WhacAmole {

using Utilities::Spawning::Pool;

namespace {

// Whether the template's root object carries a WhacAmoleEnemy (or a derived enemy).
bool RootHasEnemy(const engine::ObjectTemplate& tmpl) {
    // A component type is tested by creating a throwaway instance and casting it, which is what
    // lets derived enemies match. Only the root's own components are looked at, so an enemy on a
    // child object does not count.
    for (const engine::ComponentData& cd : tmpl.root.components) {
        if (!cd.type || !cd.type->create) continue;
        const std::unique_ptr<engine::Describable> probe = cd.type->create();
        if (dynamic_cast<const WhacAmoleEnemy*>(probe.get())) return true;
    }
    return false;
}

// Checks one range as the driver builds it at creation; the field named is the one at fault.
std::optional<PositiveFloatRange> CheckRange(const char* lowName, float low, const char* highName, float high,
                                             engine::ValidationReport& report) {
    // Builds a real range instead of repeating its rules, so this check and OnCreate cannot
    // disagree about which limits are valid.
    try {
        return PositiveFloatRange(low, high);
    } catch (const PositiveFloatRangeException& e) {
        // Low 3 with high 2 names the low field; the message then shows both values, since either
        // could be the one to change.
        const char* field = (low > high || low < 0.0f) ? lowName : highName;
        report.Fail(field, std::string(e.what()) + " (" + lowName + " " + engine::Numbers::Shortest(low) + ", " +
                               highName + " " + engine::Numbers::Shortest(high) + ")");
        return std::nullopt;
    }
}

}  // namespace

WhacAmoleBehaviour::WhacAmoleBehaviour() = default;
// Defined where WhacAmoleCore is a complete type, which deleting it through core requires.
WhacAmoleBehaviour::~WhacAmoleBehaviour() = default;

void WhacAmoleBehaviour::Describe(engine::TypeBuilder<WhacAmoleBehaviour>& b) {
    b.Field("spots", &WhacAmoleBehaviour::spots);
    b.Field("initialTime", &WhacAmoleBehaviour::initialTime);
    b.Field("initialHighFrequency", &WhacAmoleBehaviour::initialHighFrequency);
    b.Field("initialLowFrequency", &WhacAmoleBehaviour::initialLowFrequency);
    b.Field("minHighFrequency", &WhacAmoleBehaviour::minHighFrequency);
    b.Field("minLowFrequency", &WhacAmoleBehaviour::minLowFrequency);
    b.Field("frequencyReduction", &WhacAmoleBehaviour::frequencyReduction);
    b.Field("initialEnemyReleasesPerWave", &WhacAmoleBehaviour::initialEnemyReleasesPerWave);
    b.Field("maxLevel", &WhacAmoleBehaviour::maxLevel);
    b.Field("timeBetweenWaves", &WhacAmoleBehaviour::timeBetweenWaves);
    b.Field("enemiesTemplates", &WhacAmoleBehaviour::enemiesTemplates);
    b.Field("newEnemyGO", &WhacAmoleBehaviour::newEnemyGO);
    b.Operation("StartGame", &WhacAmoleBehaviour::StartGame);
    b.Operation("InstantInstanceEnemy", &WhacAmoleBehaviour::InstantInstanceEnemy);
    b.Operation("CheckForWaveUpdate", &WhacAmoleBehaviour::CheckForWaveUpdate);
    b.Operation("GameOver", &WhacAmoleBehaviour::GameOver);
    b.Operation("AddNewEnemy", &WhacAmoleBehaviour::AddNewEnemy);
    b.Operation("ClearNewEnemy", &WhacAmoleBehaviour::ClearNewEnemy);
    b.Operation("RemoveEnemyAt", &WhacAmoleBehaviour::RemoveEnemyAt);
    b.Validate(&WhacAmoleBehaviour::CheckConfiguration);
}

// Carries on after a failure, so one pass can report several problems at once.
void WhacAmoleBehaviour::CheckConfiguration(const WhacAmoleBehaviour& d, engine::ValidationReport& report) {
    if (d.spots.empty()) report.Fail("spots", "needs at least one spot");
    for (size_t i = 0; i < d.spots.size(); ++i) {
        if (!d.spots[i]) report.Fail("spots", "item " + std::to_string(i) + " is not set");
    }
    const std::optional<PositiveFloatRange> initial =
        CheckRange("initialLowFrequency", d.initialLowFrequency, "initialHighFrequency", d.initialHighFrequency, report);
    const std::optional<PositiveFloatRange> min =
        CheckRange("minLowFrequency", d.minLowFrequency, "minHighFrequency", d.minHighFrequency, report);
    // Reductions can be judged only between two valid ranges; if either is missing, its own
    // failure has already been reported.
    if (initial && min) {
        const std::string problem = WhacAmoleCore::CheckReductions(*initial, *min, d.frequencyReduction);
        if (!problem.empty()) report.Fail("frequencyReduction", problem);
    }
    const size_t pools = d.enemiesTemplates.size();
    if (pools == 0) report.Fail("enemiesTemplates", "needs at least one enemy template (one pool each)");
    for (size_t i = 0; i < pools; ++i) {
        const engine::ObjectTemplate* t = d.enemiesTemplates[i];
        if (!t) {
            report.Fail("enemiesTemplates", "item " + std::to_string(i) + " is not set");
        } else if (!RootHasEnemy(*t)) {
            report.Fail("enemiesTemplates", "item " + std::to_string(i) + ": template \"" + t->name +
                                                "\" has no Kestro.BaseGames.WhacAmole.WhacAmoleEnemy on its root");
        }
    }
    // The pools > 0 test keeps an empty template list, reported above, out of the phase
    // calculation. By the rule in the message, maxLevel 3 over 6 templates fails and 4 passes.
    if (pools > 0 && d.maxLevel > 0 && WhacAmoleCore::PhaseSizeFor(d.maxLevel, pools) < 1) {
        report.Fail("maxLevel", "maxLevel " + std::to_string(d.maxLevel) + " over " + std::to_string(pools) +
                                    " enemy templates gives 0 levels per phase; 2 x maxLevel must be above the "
                                    "number of templates");
    }
}

void WhacAmoleBehaviour::OnCreate() {
    Component::OnCreate();
    // 1. One pool per template. An added pool is enabled at once, before these values are set,
    //    so the pools start empty and make their copies on demand.
    enemiesPools.clear();
    enemiesPools.reserve(enemiesTemplates.size());
    for (size_t i = 0; i < enemiesTemplates.size(); ++i) {
        const engine::ObjectTemplate* t = enemiesTemplates[i];
        // A skipped item leaves no gap in enemiesPools: templates a, unset, c give pools for a and
        // c at 0 and 1, so a pool's index can differ from its template's.
        if (!t) {
            engine::Log::Error(GetObject().Path() + ": enemiesTemplates item " + std::to_string(i) +
                               " is not set; no pool for it");
            continue;
        }
        Pool* pool = GetObject().AttachComponent<Pool>();
        pool->initialObjects = 3;
        pool->canSpawn = true;
        pool->objectTemplate = t;
        enemiesPools.emplace_back(pool);
    }
    // 2-4. Ranges (they throw on bad limits, and the driver then stays without a core),
    //      configuration on the driver's own lists, core.
    auto initialRange = std::make_shared<PositiveFloatRange>(initialLowFrequency, initialHighFrequency);
    auto minRange = std::make_shared<PositiveFloatRange>(minLowFrequency, minHighFrequency);
    WhacAmoleConfig config(initialTime, std::move(initialRange), std::move(minRange), frequencyReduction,
                           initialEnemyReleasesPerWave, timeBetweenWaves, maxLevel, spots, enemiesPools);
    core = std::make_unique<WhacAmoleCore>(std::move(config));
}

void WhacAmoleBehaviour::OnUpdate() {
    Component::OnUpdate();
    if (!core) return;
    const float dt = engine::Time::DeltaTime();
    // The status is read once per frame, so a break that ends here gets its first Playing step on
    // the next update, not in this one.
    switch (core->Status()) {
        case WhacAmoleStatus::Break:
            // Time is added before the core is asked, so the current frame already counts towards
            // the end of the break; the spawn timer below works the same way.
            core->SetBreakTimer(core->BreakTimer() + dt);
            core->TryToFinishBreak();
            break;
        case WhacAmoleStatus::Playing:
            core->SetFrequencyTimer(core->FrequencyTimer() + dt);
            core->TryToSpawnEnemy(hideEnemyCallback);
            break;
        case WhacAmoleStatus::Off:
            break;
    }
}

int32_t WhacAmoleBehaviour::ActiveEnemies() const {
    int32_t n = 0;
    for (const engine::Ref<Spot>& s : spots) {
        // Counts occupied spots, not visible enemies: one that has hidden still counts until its
        // spot is released. Unset spots are skipped.
        if (s && s->ocupied) ++n;
    }
    return n;
}

WhacAmoleStatus WhacAmoleBehaviour::Status() const { return core ? core->Status() : WhacAmoleStatus::Off; }

void WhacAmoleBehaviour::StartGame() {
    // A start is ignored only while Playing; it goes through from a break as well as from Off.
    if (core && core->Status() != WhacAmoleStatus::Playing) core->StartGame();
}

void WhacAmoleBehaviour::InstantInstanceEnemy() {
    // Needs a completely free board, because a single occupied spot blocks the call. It asks the
    // core for an enemy directly, without adding to the frequency timer first.
    if (core && core->Status() == WhacAmoleStatus::Playing && ActiveEnemies() <= 0) {
        core->InstantiateEnemy(hideEnemyCallback);
    }
}

void WhacAmoleBehaviour::CheckForWaveUpdate() {
    // Passed on during a break as well as in play; only Off stops it.
    if (core && core->Status() != WhacAmoleStatus::Off) core->CheckForWaveBreak();
}

void WhacAmoleBehaviour::GameOver() {
    // Unlike the operations above, this does not look at the status, so the core receives the call
    // even when Off.
    if (core) core->GameOver();
}

void WhacAmoleBehaviour::AddNewEnemy() {
    if (!newEnemyGO) return;
    for (const engine::ObjectTemplate* t : enemiesTemplates) {
        // Duplicates are found by address, so two different templates sharing a name can both be
        // added; HasAlreadyThisEnemy is the test by name.
        if (t == newEnemyGO) return;
    }
    // Only the list grows: no pool is attached here, so adding a template after OnCreate gives it
    // none.
    enemiesTemplates.push_back(newEnemyGO);
}

// Empties the slot only; a template already added stays in the list.
void WhacAmoleBehaviour::ClearNewEnemy() { newEnemyGO = nullptr; }

void WhacAmoleBehaviour::RemoveEnemyAt(int32_t _index) {
    if (_index < 0 || static_cast<size_t>(_index) >= enemiesTemplates.size()) return;
    // Later items move down by one: removing 1 from a, b, c leaves c at 1. Pools already made are
    // not touched, so after this the two lists may no longer line up.
    enemiesTemplates.erase(enemiesTemplates.begin() + _index);
}

bool WhacAmoleBehaviour::HasAlreadyThisEnemy(const std::string& _name) const {
    for (const engine::ObjectTemplate* t : enemiesTemplates) {
        // Unset items are passed over, and the name must match exactly, including case.
        if (t && t->name == _name) return true;
    }
    return false;
}

ENGINE_REGISTER_COMPONENT(WhacAmoleBehaviour, "Kestro.BaseGames.WhacAmole.WhacAmoleBehaviour");

}  // namespace Kestro::BaseGames::WhacAmole
