#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/animation/Tween.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Registry.h"
#include "engine/events/Event.h"
#include "engine/math/Vec3.h"
#include "engine/time/Routine.h"
#include "framework/tools/Oscillator.h"
#include "games/tankrush/EnemyRenderer.h"
#include "games/tankrush/EnemyType.h"
#include "games/tankrush/IPositionable.h"
#include "games/tankrush/Weapon.h"

namespace engine {
class Object;
}

namespace Tarvelo::Tankrush {

/// A road enemy, one of the runner manager's pooled copies. Given a type it puts on that type's
/// look; told a slot by its lane it glides up the road into it, then bobs and attacks the truck
/// with its hose. Each tap costs one point of health; at 0 it is removed 1 s later (explosion,
/// one chance in six of the special figure), goes back to the pool and raises OnEnemyKilled.
/// The looks are made ahead, one per type (PrepareLooks), and switched on and off, never copied
/// during play.
class Enemy : public engine::Component, public IPositionable {
public:
    enum class State : int32_t { Inactive = 0, MovingToSlot = 1, Idle = 2, Defeated = 3 };
    /// Callback of OnEnemyKilled.
    using EnemyKilledHandler = engine::Delegate<void(Enemy*)>;
    /// Raised once per defeat, when the enemy is back in the pool.
    static engine::Event<Enemy*> OnEnemyKilled;

    State state = State::Inactive;
    float health = 0.0f;
    /// Seconds of a move into a slot.
    float timeToReachPosition = 2.0f;
    /// The enemy's own hose.
    engine::Ref<Weapon> defaultWeapon;
    /// The current type.
    EnemyType* type = nullptr;

    /// Makes this enemy's look for each type ahead of play under the container, left on until
    /// StowLooks (so the engine's lists grow to play's size while the pool is made).
    void PrepareLooks(const std::vector<EnemyType*>& types);
    /// Switches every look off.
    void StowLooks();
    /// Puts on the type's look: fresh damage state, the type's health, the weapon handed over.
    void SetType(EnemyType* _type);
    /// Moves into a slot; the slot it already has changes nothing.
    void SetPosition(engine::Vec3 _pos) override;
    /// One tap: the damage display, then the health drops; at 0 or below the removal starts.
    void TakeDamage(float damage);
    /// Starts the removal (scene data).
    void Die();
    void SetWeapon(Weapon* weapon);
    /// What the hose aims at (the truck); aimed at once.
    void SetAttackTarget(engine::Object* target);
    /// The look is not mirrored (the container's x scale is above 0).
    bool IsFlipped() const;
    /// The move ended: the bobbing restarts around the slot and the look attacks.
    void EnemyReady();

    bool HasSlot() const { return hasSlot; }
    engine::Vec3 TargetPosition() const { return targetPosition; }
    EnemyRenderer* CurrentRenderer() const { return enemyRenderer.get(); }
    Weapon* MyHose() const { return myHose.get(); }
    engine::Object* Container() const { return enemyRendererContainer.get(); }

    static void Describe(engine::TypeBuilder<Enemy>& b);

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnUpdate() override;

private:
    static void Check(const Enemy& e, engine::ValidationReport& report);
    void Initialize();
    engine::Routine DestroySceneObjectWithTime();
    /// The look made for the type, made now if it was not prepared.
    engine::Object* LookFor(EnemyType* _type);

    engine::Ref<engine::Object> enemyRendererContainer;
    engine::Ref<Weapon> myHose;
    engine::Vec3 targetPosition{};
    bool hasSlot = false;
    engine::Ref<EnemyRenderer> enemyRenderer;
    engine::Ref<Kestro::Utilities::Animation::Oscillator> oscillator;
    engine::Ref<engine::Object> attackTarget;
    engine::Tween enemyAnimation;
    std::vector<std::pair<EnemyType*, engine::Ref<engine::Object>>> looks;
    std::string logLine;  // reused for "type: ..." so a spawn allocates nothing
};

}  // namespace Tarvelo::Tankrush
