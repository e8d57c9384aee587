#pragma once
#include "basegames/whacamole/EnemyCallback.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Registry.h"
#include "engine/time/Routine.h"

namespace Kestro::BaseGames::WhacAmole {

class WhacAmoleEnemy;

/// A place on the whac-a-mole board that holds at most one enemy, placed at the spot's own
/// position, and hides it when the enemy's active time has passed. Only Release (or the base
/// enemy's Defeated) frees the spot; hiding does not.
class Spot : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<Spot>& b);

    /// Whether an enemy holds the spot.
    bool ocupied = false;

    /// The current enemy, or nullptr.
    WhacAmoleEnemy* Enemy() const { return enemy.get(); }
    /// Takes the enemy: calls its Activate with this spot, keeps the callback, marks the spot
    /// occupied and starts the hide wait of the enemy's active time (a wait still running from
    /// an earlier occupancy is stopped first).
    void SetEnemy(WhacAmoleEnemy& _enemy, EnemyCallback _hideCallback);
    /// The hide wait: after _timeToHide seconds of game time, deactivates the current enemy and
    /// calls the hide callback with this spot. The spot stays occupied.
    engine::Routine WaitToHide(float _timeToHide);
    /// Stops the hide wait, if one runs, and frees the spot. Harmless on a free spot.
    void Release();

private:
    EnemyCallback hideCallback;
    engine::RoutineHandle waiting;
    engine::Ref<WhacAmoleEnemy> enemy;
};

}  // namespace Kestro::BaseGames::WhacAmole
