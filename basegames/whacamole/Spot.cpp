/*
 * Runs an enemy's stay on a spot: SetEnemy activates it and starts WaitToHide, which deactivates
 * it and notifies the game through the callback, while Release cancels the wait and frees the
 * spot.
 */
#include "basegames/whacamole/Spot.h"

#include "basegames/whacamole/WhacAmoleEnemy.h"

namespace Kestro::BaseGames::WhacAmole {

void Spot::Describe(engine::TypeBuilder<Spot>& b) {
    b.Field("ocupied", &Spot::ocupied);
    b.Operation("Release", &Spot::Release);
}

void Spot::SetEnemy(WhacAmoleEnemy& _enemy, EnemyCallback _hideCallback) {
    // One hide wait per occupancy: a stale one would hide the new enemy early.
    StopRoutine(waiting);
    waiting = {};
    enemy = engine::Ref<WhacAmoleEnemy>(&_enemy);
    _enemy.Activate(*this);
    hideCallback = _hideCallback;
    ocupied = true;
    waiting = StartRoutine(WaitToHide(_enemy.ActiveTime()));
}

engine::Routine Spot::WaitToHide(float _timeToHide) {
    co_await engine::Wait(_timeToHide);
    // The reference may be empty by now; the callback is still called, so the game hears of the
    // hide either way.
    if (WhacAmoleEnemy* e = enemy.get()) e->Deactivate();
    if (hideCallback) hideCallback(*this);
}

void Spot::Release() {
    if (waiting) StopRoutine(waiting);
    waiting = {};
    ocupied = false;
    enemy.reset();
}

ENGINE_REGISTER_COMPONENT(Spot, "Kestro.BaseGames.WhacAmole.Spot");

}  // namespace Kestro::BaseGames::WhacAmole
