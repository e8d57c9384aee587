#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Registry.h"
#include "engine/events/Delegate.h"
#include "engine/events/Event.h"
#include "engine/math/Vec3.h"
#include "engine/time/Routine.h"
#include "games/deepline/TranslateSceneObject.h"

namespace engine {
class Animation;
}

namespace Tarvelo::Deepline {

/// The base of the four hazards. A hazard is a pooled copy that moves by the mover on its own
/// object (a kinematic body with a solid shape); a collision with the object named "Hero" is
/// reported through collisionWithHero, and game over stops its mover. Its templates list the
/// hazard before its mover, so the hazard's start-up sets the mover's speed before the mover takes
/// it as its target (and accelerates to it).
class Enemy : public engine::Component {
public:
    using EnemyEvent = engine::Delegate<void(const std::string&)>;
    /// A hazard touched the diver; the argument is the diver's object name.
    static engine::Event<const std::string&> collisionWithHero;

    /// Turns a hazard spawned for the ascent downwards: y = -|y| on its own direction and on its
    /// mover's; logs "ChangeDirectionToDown". Fish keep swimming up.
    virtual void ChangeDirectionToDown();
    void GameOverEvent();
    void CollisionWithHero(const std::string& name);

    engine::Vec3 Direction() const { return direction; }
    bool ToDown() const { return toDown; }
    /// The mover on its own object (looked up again while none was found: it may be added after the hazard).
    TranslateSceneObject* Mover();

    static void Describe(engine::TypeBuilder<Enemy>& b);

protected:
    void OnCreate() override;
    void OnDestroy() override;
    void OnEnable() override;
    void OnFirstFrame() override;
    void OnContactBegin(const engine::ContactInfo& contact) override;
    /// The "Breach" reversal (bombs and jellyfish) and the return at "StopEnemies".
    void ReverseAndReturn(const engine::ContactInfo& contact, bool reverseAtBreach);
    /// Copies `direction` to the mover.
    void CopyDirection();

    engine::Ref<TranslateSceneObject> mytranslate;
    engine::Vec3 direction{};
    float timeToChange = 0.0f;
    float randomDirectionX = 0.0f;
    bool toDown = false;
};

/// A sea mine: rises (or, spawned for the ascent, sinks) slowly and blinks through its trigger "Active".
class Bomb : public Enemy {
public:
    static void Describe(engine::TypeBuilder<Bomb>& b);

protected:
    void OnFirstFrame() override;
    void OnTriggerBegin(const engine::ContactInfo& contact) override;

private:
    engine::Routine ActiveBomb();
    engine::Ref<engine::Animation> myAnimation;
};

/// A jellyfish: drifts up (or down) and changes its sideways drift every 1 to 2 s; beyond ±2.88 it
/// turns its sideways motion round in every frame it spends there.
class Jellyfish : public Enemy {
public:
    static constexpr float kEdge = 2.88f;
    static void Describe(engine::TypeBuilder<Jellyfish>& b);

protected:
    void OnFirstFrame() override;
    void OnUpdate() override;
    void OnTriggerBegin(const engine::ContactInfo& contact) override;

private:
    engine::Routine GetRandomDirection();
};

/// A submarine: crosses the screen sideways away from the half it was placed on; its whale call
/// sounds 3 s after it is set off.
class Submarine : public Enemy {
public:
    /// Called by the manager right after placing and switching on the copy.
    void SetDirection();
    static void Describe(engine::TypeBuilder<Submarine>& b);

protected:
    void OnFirstFrame() override;
    void OnTriggerBegin(const engine::ContactInfo& contact) override;

private:
    engine::Routine DisableSubmarine();
};

/// A fish: swims up and sideways away from the half it was placed on, and goes back to its pool 8 s
/// after it is set off.
class Fish : public Enemy {
public:
    void SetDirection();
    /// Logs and marks the fish as spawned for the ascent; its mover keeps swimming up.
    void ChangeDirectionToDown() override;
    static void Describe(engine::TypeBuilder<Fish>& b);

protected:
    void OnFirstFrame() override;

private:
    engine::Routine Disable();
};

}  // namespace Tarvelo::Deepline
