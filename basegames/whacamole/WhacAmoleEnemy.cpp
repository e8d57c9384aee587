/*
 * Follows an enemy from its release into a spot until it is hidden or defeated. Activate links it
 * to the spot and marks it out; both endings meet in Deactivate, but only Defeated releases the
 * spot first.
 */
#include "basegames/whacamole/WhacAmoleEnemy.h"

#include "basegames/whacamole/Spot.h"
#include "engine/core/Object.h"
#include "engine/data/Log.h"
#include "engine/math/Quat.h"

namespace Kestro::BaseGames::WhacAmole {

engine::Event<int32_t> WhacAmoleEnemy::OnBeingDefeated;

void WhacAmoleEnemy::Describe(engine::TypeBuilder<WhacAmoleEnemy>& b) {
    b.Field("activeTime", &WhacAmoleEnemy::activeTime);
    b.Operation("Shown", &WhacAmoleEnemy::Shown);
    b.Operation("Deactivate", &WhacAmoleEnemy::Deactivate);
    b.Operation("Defeated", &WhacAmoleEnemy::Defeated);
    b.Operation("OverrideIntialConf", &WhacAmoleEnemy::OverrideIntialConf);
}

void WhacAmoleEnemy::Shown() {}

void WhacAmoleEnemy::Activate(Spot& _spot) {
    spot = engine::Ref<Spot>(&_spot);
    GetObject().SetPosition(_spot.GetObject().Position());
    GetObject().SetRotation(engine::Quat{});
    active = true;
}

void WhacAmoleEnemy::Deactivate() {
    engine::Log::Write("Ejecutando Deactivate en whacAmoleEnemy");
    // Cleared before the switch, so whatever switching off sets in motion already finds IsActive
    // false.
    active = false;
    GetObject().Switch(false);
}

void WhacAmoleEnemy::Defeated() {
    // A spot that has since taken another enemy is that enemy's to free.
    Spot* s = spot.get();
    // The link outlives Deactivate, so it may point to a spot that now holds another enemy.
    if (s && (s->Enemy() == this || !s->Enemy())) s->Release();
    Deactivate();
}

void WhacAmoleEnemy::OverrideIntialConf(float _activeTime) { activeTime = _activeTime; }

ENGINE_REGISTER_COMPONENT(WhacAmoleEnemy, "Kestro.BaseGames.WhacAmole.WhacAmoleEnemy");

}  // namespace Kestro::BaseGames::WhacAmole
