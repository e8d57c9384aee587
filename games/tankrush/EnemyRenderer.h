#pragma once
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Registry.h"
#include "engine/events/Event.h"
#include "engine/math/Vec3.h"
#include "engine/time/Routine.h"
#include "games/tankrush/EnemyType.h"
#include "games/tankrush/IWeapon.h"

namespace engine {
class Animation;
class Object;
class ParticleSystem;
}  // namespace engine

namespace Tarvelo::Tankrush {

/// The look of a road enemy (the root of an EnemyType's look template): its animation controller
/// (trigger "startAttack"; the attack animation's event calls Shoot), three damage overlays shown
/// as the health drops, a hit pulse with smoke and the punch sound, and the explosion. Looks are
/// made ahead, one per type under each pooled enemy; BeginLife makes a look as good as new.
class EnemyRenderer : public engine::Component {
public:
    /// Callback of sendPositionAndTypeForTrasvesti: the look's world position and the enemy's type.
    using EnemyRenererEvent = engine::Delegate<void(engine::Vec3, EnemyType*)>;
    /// Asks for the special figure.
    static engine::Event<engine::Vec3, EnemyType*> sendPositionAndTypeForTrasvesti;

    /// The enemy's weapon, set when the enemy puts the look on.
    IWeapon* weapon = nullptr;
    /// The enemy's full health, set when the enemy puts the look on.
    float health = 0.0f;
    /// The explosion and the puff of smoke at each hit.
    engine::Ref<engine::ParticleSystem> myParticles;
    engine::Ref<engine::ParticleSystem> smokeParticles;

    /// A fresh life: overlays hidden, no explosion yet, scale 1, particles cleared.
    void BeginLife();
    /// Sets the trigger "startAttack".
    void StartAttack();
    /// Animation event: fires the weapon (the result is not used).
    void Shoot();
    /// The damage display for the health before a hit (overlays, hit effects, explosion at 0).
    void SetDamage(float actualHealth);
    /// Plays the explosion particles.
    void UseExplotion();
    /// Raises sendPositionAndTypeForTrasvesti with its world position, when anyone listens.
    void SendPositionAndTypeForTrasvesti(EnemyType* type);
    void SetWeapon(IWeapon* _weapon) { weapon = _weapon; }
    void SetHealth(float _health) { health = _health; }

    bool IsInExplotion() const { return isInExplotion; }
    const std::vector<engine::Ref<engine::Object>>& DamageLayers() const { return damageLayers; }
    /// The damage layers of a look built in code (scene data sets them as `damageLayers`).
    void SetLayersForTest(std::vector<engine::Ref<engine::Object>> layers) { damageLayers = std::move(layers); }

    static void Describe(engine::TypeBuilder<EnemyRenderer>& b);

protected:
    void OnCreate() override;
    void OnFirstFrame() override;

private:
    static void Check(const EnemyRenderer& r, engine::ValidationReport& report);
    void ShootHit();
    engine::Routine ChangeScale();
    void ShowLayer(size_t index, bool shown);

    engine::Ref<engine::Animation> animation;
    std::vector<engine::Ref<engine::Object>> damageLayers;
    bool isInExplotion = false;
};

}  // namespace Tarvelo::Tankrush
