#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Registry.h"
#include "engine/events/Event.h"

namespace Kestro::BaseGames::WhacAmole {

class Spot;

/// The base of every whac-a-mole enemy, a component on a pooled copy of an enemy template.
/// A game derives its own enemy and overrides the virtual steps.
class WhacAmoleEnemy : public engine::Component {
public:
    /// Callback type of OnBeingDefeated: the index of the spot.
    using BeingDefeated = engine::Delegate<void(int32_t)>;
    /// Declared for games; the base game never raises it.
    static engine::Event<int32_t> OnBeingDefeated;

    static void Describe(engine::TypeBuilder<WhacAmoleEnemy>& b);

    /// The spot the enemy occupies (set by Activate), empty before its first release.
    engine::Ref<Spot> spot;

    /// Seconds the enemy stays out before its spot hides it.
    float ActiveTime() const { return activeTime; }
    /// Whether the enemy is out (from Activate to Deactivate).
    bool IsActive() const { return active; }

    /// A hook for subclasses; does nothing.
    virtual void Shown();
    /// Called by the spot at a release: takes the spot, moves to its world position with
    /// identity rotation, and is out.
    virtual void Activate(Spot& _spot);
    /// Called by the spot's hide wait: logs, is no longer out, and switches its scene object
    /// off, which returns it to its pool. Does not free the spot.
    virtual void Deactivate();
    /// Frees its spot as Spot::Release does (when it has one), then Deactivate.
    virtual void Defeated();
    /// Sets the active time (s) of the next releases.
    void OverrideIntialConf(float _activeTime);

protected:
    float activeTime = 2.0f;
    bool active = false;
};

}  // namespace Kestro::BaseGames::WhacAmole
