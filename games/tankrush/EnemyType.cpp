/*
 * Registers the enemy type asset with its fields and checks each one: the look template must hold
 * an EnemyRenderer somewhere in its tree, and the starting health must be above 0.
 */
#include "games/tankrush/EnemyType.h"

#include <string>

#include "engine/scene/ObjectData.h"

namespace {

// Searches depth first, the object itself before its children, and stops at the first match, so a
// renderer on a descendant is enough.
bool CarriesRenderer(const engine::ObjectData& o) {
    for (const engine::ComponentData& cd : o.components) {
        if (cd.type && cd.type->name == "Tarvelo.Tankrush.EnemyRenderer") return true;
    }
    for (const engine::ObjectData& c : o.children) {
        if (CarriesRenderer(c)) return true;
    }
    return false;
}

void Check(const EnemyType& t, engine::ValidationReport& report) {
    if (!t.enemyTypeRenderer) {
        report.Fail("enemyTypeRenderer", "the look's template is not set");
    } else if (!CarriesRenderer(t.enemyTypeRenderer->root)) {
        report.Fail("enemyTypeRenderer", "the template \"" + t.enemyTypeRenderer->name +
                                             "\" carries no Tarvelo.Tankrush.EnemyRenderer");
    }
    // Written as a negation so that a NaN health, which fails every comparison, is reported too.
    if (!(t.health > 0.0f)) report.Fail("health", "must be above 0 (found " + std::to_string(t.health) + ")");
}

}  // namespace

void EnemyType::Describe(engine::TypeBuilder<EnemyType>& b) {
    b.Field("enemyTypeRenderer", &EnemyType::enemyTypeRenderer).Required();
    b.Field("sprite", &EnemyType::sprite);
    b.Field("health", &EnemyType::health);
    b.Field("positionOffset", &EnemyType::positionOffset);
    b.Validate(&Check);
}

ENGINE_REGISTER_ASSET(EnemyType, "EnemyType");
