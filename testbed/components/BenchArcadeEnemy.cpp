/*
 * Adds to two static totals shared by all enemies, which the arcade manager resets when it is
 * created and compares with its own bookkeeping when it is destroyed.
 */
#include "testbed/components/BenchArcadeEnemy.h"

#include "engine/physics/ContactInfo.h"
#include "engine/time/Time.h"

namespace bench {

ENGINE_REGISTER_COMPONENT(BenchArcadeEnemy, "Bench.ArcadeEnemy");

int64_t BenchArcadeEnemy::steps = 0;
int64_t BenchArcadeEnemy::enters = 0;

void BenchArcadeEnemy::ResetCounters() {
    steps = 0;
    enters = 0;
}

void BenchArcadeEnemy::Describe(engine::TypeBuilder<BenchArcadeEnemy>& b) { b.Field("kind", &BenchArcadeEnemy::kind); }

void BenchArcadeEnemy::OnEnable() {
    Component::OnEnable();
    // A pooled copy is shown again and again, so the time from its previous showing is cleared
    // here.
    outFor = 0.0f;
}

void BenchArcadeEnemy::OnUpdate() {
    ++steps;
    outFor += engine::Time::DeltaTime();
}

void BenchArcadeEnemy::OnTriggerBegin(const engine::ContactInfo& contact) {
    if (contact.isTrigger) ++enters;
}

}  // namespace bench
