/*
 * Extends the inherited pool's description with a check that the template's root lists a Breach.
 */
#include "games/valvebash/BreachPool.h"

#include <string>

#include "engine/scene/ObjectData.h"

namespace Tarvelo::Valvebash {

void BreachPool::Describe(engine::TypeBuilder<BreachPool>& b) {
    b.Inherit<Kestro::Utilities::Spawning::Pool>();
    b.Validate(&BreachPool::Check);
}

void BreachPool::Check(const BreachPool& pool, engine::ValidationReport& report) {
    const engine::ObjectTemplate* t = pool.objectTemplate;
    if (!t) return;  // refused as a required reference already
    // Looks at the root's own components only, so a Breach on a child does not count; entries
    // without a type are passed over.
    for (const engine::ComponentData& cd : t->root.components) {
        if (cd.type && cd.type->name == "Tarvelo.Valvebash.Breach") return;
    }
    report.Fail("objectTemplate", "template \"" + t->name + "\" has no Tarvelo.Valvebash.Breach on its root");
}

ENGINE_REGISTER_COMPONENT(BreachPool, "Tarvelo.Valvebash.BreachPool");

}  // namespace Tarvelo::Valvebash
