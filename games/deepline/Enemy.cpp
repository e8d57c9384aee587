/*
 * Steers the hazards of a dive through the TranslateSceneObject on the same object. Each hazard
 * works out its own direction and CopyDirection hands it to that mover, which has its own copy, so
 * changing one does not change the other. The base class stops the mover at game over, reports
 * contact with the hero through a static event and switches a hazard off at "StopEnemies".
 * Submarine and Fish take their heading from where they stand, so they must be placed before
 * SetDirection is called.
 */
#include "games/deepline/Enemy.h"

#include <cmath>

#include "engine/animation/Animation.h"
#include "engine/core/Object.h"
#include "engine/data/Log.h"
#include "engine/math/Random.h"
#include "engine/physics/ContactInfo.h"
#include "framework/GameManager.h"
#include "framework/sound/SoundManager.h"

namespace Tarvelo::Deepline {

// Shared by all hazards, so one subscription hears of a hit by any of them. The hazard itself does
// nothing more to the hero.
engine::Event<const std::string&> Enemy::collisionWithHero;

namespace {

constexpr float kBombSpeed = 0.04f;
constexpr float kBombRise = 0.45f;
constexpr float kBombBlink = 3.0f;
constexpr float kSubmarineSpeed = 0.04f;
constexpr float kSubmarineScale = 0.6668f;
constexpr double kWhaleDelay = 3.0;
constexpr float kFishScale = 0.5f;
constexpr double kFishLife = 8.0;

void PlaySFX(SoundEnumSFX sound) {
    Kestro::Sound::SoundManager* s = Kestro::Sound::SoundManager::Instance;
    if (s && !s->IsDestroyed()) s->OnPlayOneShootSFX(sound);
}

}  // namespace

// --- Enemy ---

void Enemy::Describe(engine::TypeBuilder<Enemy>& b) { (void)b; }

// Copies go in and out of their pool all through a dive: the subscription lives with the component
// (a change of an event's list allocates), and a hazard that is off ignores the game over.
void Enemy::OnCreate() {
    Kestro::GameManager::gameOverEvent.Subscribe(Kestro::GameManager::GameManagerEvent::Bind<&Enemy::GameOverEvent>(this));
}

void Enemy::OnDestroy() {
    // The binding must equal the one made in OnCreate to be found. The event is static and would
    // otherwise keep calling a destroyed hazard.
    Kestro::GameManager::gameOverEvent.Unsubscribe(Kestro::GameManager::GameManagerEvent::Bind<&Enemy::GameOverEvent>(this));
}

void Enemy::OnEnable() { mytranslate = engine::Ref<TranslateSceneObject>(FindComponent<TranslateSceneObject>()); }

// Looks the mover up on demand, so a call that comes before OnEnable still reaches it. The result
// is null when the object has none, which is why callers test it.
TranslateSceneObject* Enemy::Mover() {
    if (!mytranslate) mytranslate = engine::Ref<TranslateSceneObject>(FindComponent<TranslateSceneObject>());
    return mytranslate.get();
}

void Enemy::OnFirstFrame() { direction = {0.0f, 1.0f, 0.0f}; }

void Enemy::OnContactBegin(const engine::ContactInfo& contact) {
    if (contact.OtherName() == "Hero") CollisionWithHero(contact.OtherName());
}

void Enemy::GameOverEvent() {
    // Hazards resting in the pool are still subscribed; their movers are left as they are.
    if (!IsOnAndEnabled()) return;
    if (TranslateSceneObject* m = Mover()) m->canMove = false;
}

void Enemy::CollisionWithHero(const std::string& name) {
    if (collisionWithHero.HasSubscribers()) collisionWithHero.Raise(name);
}

void Enemy::ChangeDirectionToDown() {
    engine::Log::Write("ChangeDirectionToDown");
    // Taking the absolute value first makes a repeated call harmless: 0.45 becomes -0.45 and stays
    // -0.45, where a plain sign change would send it up again.
    direction.y = -std::fabs(direction.y);
    // A copy taken again keeps its mover's direction from its earlier use, and a new one's
    // start-up reads toDown: both go downwards.
    if (TranslateSceneObject* m = Mover()) m->direction.y = -std::fabs(m->direction.y);
    // Remembered because the first frame of a Bomb and each turn of a Jellyfish set the direction
    // anew and read this flag for its sign.
    toDown = true;
}

void Enemy::CopyDirection() {
    if (TranslateSceneObject* m = Mover()) m->direction = direction;
}

void Enemy::ReverseAndReturn(const engine::ContactInfo& contact, bool reverseAtBreach) {
    if (reverseAtBreach && contact.OtherTag() == "Breach") {
        // Only the mover's sideways part turns round; the vertical course and this component's own
        // direction stay. The next CopyDirection therefore replaces the bounce.
        if (TranslateSceneObject* m = Mover()) m->direction.x = -m->direction.x;
    }
    // Switching the object off, not destroying it, is what lets a copy be used again.
    if (contact.OtherName() == "StopEnemies") GetObject().Switch(false);
}

// --- Bomb ---

void Bomb::Describe(engine::TypeBuilder<Bomb>& b) { b.Inherit<Enemy>(); }

void Bomb::OnFirstFrame() {
    direction = {0.0f, 1.0f, 0.0f};
    myAnimation = engine::Ref<engine::Animation>(FindComponent<engine::Animation>());
    if (TranslateSceneObject* m = Mover()) {
        m->canMove = true;
        m->speed = kBombSpeed;
    }
    // Set before the routine starts, since ActiveBomb reads it as its waiting time.
    timeToChange = kBombBlink;
    StartRoutine(ActiveBomb());
    if (engine::Animation* a = myAnimation.get()) a->SetTrigger("Active");
    direction = {0.0f, toDown ? -kBombRise : kBombRise, direction.z};
    CopyDirection();
}

// Fires the "Active" trigger a second time, 3 s after the one on the first frame.
engine::Routine Bomb::ActiveBomb() {
    co_await engine::Wait(timeToChange);
    myAnimation = engine::Ref<engine::Animation>(FindComponent<engine::Animation>());
    if (engine::Animation* a = myAnimation.get()) a->SetTrigger("Active");
}

void Bomb::OnTriggerBegin(const engine::ContactInfo& contact) { ReverseAndReturn(contact, true); }

// --- Jellyfish ---

void Jellyfish::Describe(engine::TypeBuilder<Jellyfish>& b) { b.Inherit<Enemy>(); }

void Jellyfish::OnFirstFrame() {
    direction = {0.0f, 1.0f, 0.0f};
    if (TranslateSceneObject* m = Mover()) {
        m->canMove = true;
        m->speed = engine::Random::Range(0.05f, 0.06f);
    }
    // Drawn once, so a jellyfish keeps the same interval between turns, while different ones turn
    // at different times.
    timeToChange = engine::Random::Range(1.0f, 2.0f);
    StartRoutine(GetRandomDirection());
}

engine::Routine Jellyfish::GetRandomDirection() {
    for (;;) {
        randomDirectionX = engine::Random::Range(-1.0f, 1.0f);
        direction = {randomDirectionX, toDown ? -1.0f : 1.0f, direction.z};
        CopyDirection();
        co_await engine::Wait(timeToChange);
    }
}

void Jellyfish::OnUpdate() {
    const float x = GetObject().Position().x;
    if (x < -kEdge || x > kEdge) {
        if (TranslateSceneObject* m = Mover()) m->direction.x = -m->direction.x;
    }
}

void Jellyfish::OnTriggerBegin(const engine::ContactInfo& contact) { ReverseAndReturn(contact, true); }

// --- Submarine ---

void Submarine::Describe(engine::TypeBuilder<Submarine>& b) { b.Inherit<Enemy>(); }

// Does not call CopyDirection, so a heading that SetDirection has already given the mover stays in
// force.
void Submarine::OnFirstFrame() {
    direction = {0.0f, 1.0f, 0.0f};
    if (TranslateSceneObject* m = Mover()) {
        m->canMove = true;
        m->speed = kSubmarineSpeed;
    }
}

void Submarine::SetDirection() {
    engine::Object& o = GetObject();
    const bool right = o.Position().x > 0.0f;
    direction = {right ? -1.0f : 1.0f, toDown ? -0.5f : 0.5f, direction.z};
    CopyDirection();
    const engine::Vec3 s = o.LocalScale();
    // The scale is set outright and not multiplied by -1, so a copy used again faces the right way
    // whatever its last run left behind.
    o.SetLocalScale({right ? kSubmarineScale : -kSubmarineScale, s.y, 0.0f});
    StartRoutine(DisableSubmarine());
}

// Only plays a sound after 3 s. The submarine is switched off by ReverseAndReturn when it meets
// "StopEnemies".
engine::Routine Submarine::DisableSubmarine() {
    co_await engine::Wait(kWhaleDelay);
    PlaySFX(SoundEnumSFX::Whale2);
}

// Passes false, so a "Breach" does not turn the submarine and it keeps its course.
void Submarine::OnTriggerBegin(const engine::ContactInfo& contact) { ReverseAndReturn(contact, false); }

// --- Fish ---

void Fish::Describe(engine::TypeBuilder<Fish>& b) { b.Inherit<Enemy>(); }

// Left empty on purpose of effect: the base version would reset direction to straight up after
// SetDirection had chosen a heading.
void Fish::OnFirstFrame() {}

void Fish::SetDirection() {
    engine::Object& o = GetObject();
    const bool right = o.Position().x > 0.0f;
    direction = {right ? -1.0f : 1.0f, 0.5f, direction.z};
    CopyDirection();
    const engine::Vec3 s = o.LocalScale();
    // The sign is the reverse of the submarine's: a fish starting on the right, and so swimming
    // left, gets the negative scale.
    o.SetLocalScale({right ? -kFishScale : kFishScale, s.y, 0.0f});
    StartRoutine(Disable());
}

void Fish::ChangeDirectionToDown() {
    engine::Log::Write("ChangeDirectionToDown");
    direction.y = -direction.y;
    toDown = true;
}

// Switches the fish off 8 s after SetDirection started the routine, wherever it has got to by
// then.
engine::Routine Fish::Disable() {
    co_await engine::Wait(kFishLife);
    GetObject().Switch(false);
}

ENGINE_REGISTER_COMPONENT(Enemy, "Tarvelo.Deepline.Enemy");
ENGINE_REGISTER_COMPONENT(Bomb, "Tarvelo.Deepline.Bomb");
ENGINE_REGISTER_COMPONENT(Jellyfish, "Tarvelo.Deepline.Jellyfish");
ENGINE_REGISTER_COMPONENT(Submarine, "Tarvelo.Deepline.Submarine");
ENGINE_REGISTER_COMPONENT(Fish, "Tarvelo.Deepline.Fish");

}  // namespace Tarvelo::Deepline
