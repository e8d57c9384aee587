/*
 * Runs one pooled enemy through repeated lives. SetType comes first in a life: it picks the look,
 * fills the health and hands the hose to the renderer; SetPosition then uses that type's offset to
 * place the hose and starts the glide. When the glide completes, EnemyReady turns the bobbing on
 * and starts the attack. TakeDamage or Die starts a delayed routine that switches the object off,
 * clears the slot and raises OnEnemyKilled, leaving the enemy ready for another SetType. The looks
 * list outlives these lives, so a type's look is reused.
 */
#include "games/tankrush/Enemy.h"

#include <string>

#include "engine/animation/Animation.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/data/Log.h"
#include "engine/math/Random.h"
#include "engine/physics/Shape3D.h"
#include "engine/scene/ObjectData.h"

namespace Tarvelo::Tankrush {

engine::Event<Enemy*> Enemy::OnEnemyKilled;

namespace {

constexpr const char* kContainerName = "EnemyRendererContainer";
constexpr double kRemovalDelay = 1.0;
constexpr float kRoadZ = -8.0f;

/// The platform's approximate vector equality.
bool Same(engine::Vec3 a, engine::Vec3 b) {
    const engine::Vec3 d = a - b;
    // The squared distance is compared, so positions closer than 0.00001 units count as equal.
    return d.x * d.x + d.y * d.y + d.z * d.z < 1e-10f;
}

}  // namespace

void Enemy::Describe(engine::TypeBuilder<Enemy>& b) {
    b.Field("timeToReachPosition", &Enemy::timeToReachPosition);
    b.Field("defaultWeapon", &Enemy::defaultWeapon).Required();
    b.Field("enemyRendererContainer", &Enemy::enemyRendererContainer);
    b.Operation("Die", &Enemy::Die);
    b.Operation("EnemyReady", &Enemy::EnemyReady);
    b.Validate(&Enemy::Check);
}

void Enemy::Check(const Enemy& e, engine::ValidationReport& report) {
    const engine::Object& o = e.GetObject();
    if (!o.CompareTag("Enemy")) report.Fail("", "an enemy's object must have the tag \"Enemy\" (taps find it by it)");
    if (!o.FindComponent<engine::Shape3D>()) {
        report.Fail("", "an enemy needs a 3D shape (BoxShape3D or SphereShape3D) on its own object for taps");
    }
    if (!o.FindComponent<Kestro::Utilities::Animation::Oscillator>()) {
        report.Fail("", "an enemy needs a Kestro.Utilities.Animation.Oscillator on its own object (its bobbing)");
    }
    if (!e.enemyRendererContainer && !o.Find(kContainerName)) {
        report.Fail("enemyRendererContainer", std::string("not set and no child named \"") + kContainerName + "\"");
    }
    // Written as a negated comparison so that NaN is reported as well as negative values.
    if (!(e.timeToReachPosition >= 0.0f)) report.Fail("timeToReachPosition", "must be 0 or more");
}

void Enemy::OnCreate() {
    logLine.reserve(64);
    Initialize();
}

void Enemy::OnEnable() { Initialize(); }

// Runs at creation and again at every enable. The container is searched for only while it is
// unset, and only among direct children; the hose goes back to defaultWeapon each time, so a
// weapon given by SetWeapon lasts until the next enable.
void Enemy::Initialize() {
    if (!enemyRendererContainer) {
        for (const auto& child : GetObject().Children()) {
            if (child->Name() == kContainerName) {
                enemyRendererContainer = engine::Ref<engine::Object>(child.get());
                break;
            }
        }
    }
    oscillator = engine::Ref<Kestro::Utilities::Animation::Oscillator>(
        FindComponent<Kestro::Utilities::Animation::Oscillator>());
    myHose = defaultWeapon;
}

// The aim is renewed every frame because the enemy and its target can both move after
// SetAttackTarget.
void Enemy::OnUpdate() {
    engine::Object* t = attackTarget.get();
    Weapon* w = myHose.get();
    if (t && w) w->Aim(t->Position());
}

engine::Object* Enemy::LookFor(EnemyType* _type) {
    // An entry whose object is gone is passed over, and a new look is made and added for that
    // type. The result is null without a type, a prefab for it or a container.
    for (auto& [t, look] : looks) {
        if (t == _type && look) return look.get();
    }
    engine::Object* container = enemyRendererContainer.get();
    if (!_type || !_type->enemyTypeRenderer || !container) return nullptr;
    engine::Object* look = engine::World::Current().Instantiate(*_type->enemyTypeRenderer, GetObject().Position());
    // A tick of its default state binds the controller's curves now; later lives reuse them.
    if (engine::Animation* a = look->FindComponent<engine::Animation>()) a->Step(1e-4f);
    look->SetParent(container, true);
    looks.emplace_back(_type, engine::Ref<engine::Object>(look));
    return look;
}

// A type listed twice still gets one look, since LookFor finds the first one.
void Enemy::PrepareLooks(const std::vector<EnemyType*>& types) {
    looks.reserve(looks.size() + types.size());
    for (EnemyType* t : types) LookFor(t);
}

void Enemy::StowLooks() {
    for (auto& [t, look] : looks) {
        if (look) look->Switch(false);
    }
}

void Enemy::SetType(EnemyType* _type) {
    type = _type;
    logLine.assign("type: ");
    logLine.append(_type ? _type->AssetName() : std::string_view("none"));
    engine::Log::Write(logLine);
    // The look of the last life is off already; only this type's look is on from here.
    for (auto& [t, look] : looks) {
        if (look && t != _type) look->Switch(false);
    }
    engine::Object* look = LookFor(_type);
    enemyRenderer = engine::Ref<EnemyRenderer>();
    if (look) {
        look->SetPosition(GetObject().Position());
        look->SetLocalRotation({});
        look->SetLocalScale({1.0f, 1.0f, 1.0f});
        look->Switch(true);
        enemyRenderer = engine::Ref<EnemyRenderer>(look->FindComponentInTree<EnemyRenderer>(true));
    }
    health = _type ? _type->health : 0.0f;
    if (EnemyRenderer* r = enemyRenderer.get()) {
        r->BeginLife();
        // The renderer gets the hose held at this moment; a later SetWeapon changes myHose but not
        // the weapon this look shoots with.
        r->weapon = myHose.get();
        // SetDamage divides this full health into its damage stages, so it stays fixed while
        // Enemy::health drops.
        r->health = health;
    }
}

bool Enemy::IsFlipped() const {
    const engine::Object* c = enemyRendererContainer.get();
    return c && c->LocalScale().x > 0.0f;
}

void Enemy::SetPosition(engine::Vec3 _pos) {
    // Without this return, repeating the same slot would restart the glide and switch the bobbing
    // off again.
    if (hasSlot && Same(_pos, targetPosition)) return;
    targetPosition = _pos;
    hasSlot = true;
    if (engine::Object* c = enemyRendererContainer.get()) {
        // The mirroring must be set before IsFlipped is asked below. For a slot at x = 2 the scale
        // becomes -1, IsFlipped gives false, and an offset of x = 0.5 places the hose at -0.5; at
        // x = -2 it stays 0.5.
        c->SetLocalScale(_pos.x >= 0.0f ? engine::Vec3{-1.0f, 1.0f, 1.0f} : engine::Vec3{1.0f, 1.0f, 1.0f});
    }
    if (Weapon* w = myHose.get()) {
        engine::Vec3 offset = type ? type->positionOffset : engine::Vec3{};
        if (!IsFlipped()) offset.x = -offset.x;
        w->GetObject().SetLocalPosition(offset);
    }
    // An earlier glide must end first, or two tweens would drive the same y and the old one could
    // still call EnemyReady.
    enemyAnimation.Kill();
    engine::Object& self = GetObject();
    // The lane and depth are taken at once; only y is left to the tween.
    self.SetPosition({_pos.x, self.Position().y, kRoadZ});
    // The bobbing stays off during the glide, and EnemyReady resets it before switching it on, so
    // it starts from the place reached.
    if (auto* osc = oscillator.get()) osc->SetEnabled(false);
    state = State::MovingToSlot;
    enemyAnimation = engine::Tween::MoveY(self, _pos.y, timeToReachPosition, engine::Ease::OutBack)
                         .SetOwner(this)
                         .OnComplete(engine::Delegate<void()>::Bind<&Enemy::EnemyReady>(this));
}

void Enemy::EnemyReady() {
    if (auto* osc = oscillator.get()) {
        osc->Reset();
        osc->SetEnabled(true);
    }
    if (EnemyRenderer* r = enemyRenderer.get()) r->StartAttack();
}

void Enemy::TakeDamage(float damage) {
    // The display gets the health from before this hit. With health 3 and damage 1, three taps
    // show 3, 2 and 1, and the third brings the health to 0 and starts the removal.
    if (EnemyRenderer* r = enemyRenderer.get()) r->SetDamage(health);
    health -= damage;
    if (health <= 0.0f) StartRoutine(DestroySceneObjectWithTime());
}

void Enemy::Die() { StartRoutine(DestroySceneObjectWithTime()); }

void Enemy::SetWeapon(Weapon* weapon) { myHose = engine::Ref<Weapon>(weapon); }

void Enemy::SetAttackTarget(engine::Object* target) {
    // With a null target OnUpdate stops aiming, and the hose keeps its last direction.
    attackTarget = engine::Ref<engine::Object>(target);
    if (target && myHose) myHose->Aim(target->Position());
}

engine::Routine Enemy::DestroySceneObjectWithTime() {
    // The enemy stays switched on during this wait, so further taps still reach TakeDamage.
    co_await engine::Wait(kRemovalDelay);
    if (EnemyRenderer* r = enemyRenderer.get()) {
        r->UseExplotion();
        if (engine::Random::Range(0, 6) == 0) r->SendPositionAndTypeForTrasvesti(type);
    }
    enemyAnimation.Kill();
    engine::Object& self = GetObject();
    self.SetPosition({0.0f, 0.0f, self.Position().z});
    // Switching off stops the other removals this enemy's later taps started; this one runs on.
    self.Switch(false);
    // Back to the pool: the look is switched off (kept for a later life of its type), not destroyed.
    if (engine::Object* look = enemyRenderer ? &enemyRenderer->GetObject() : nullptr) look->Switch(false);
    enemyRenderer = engine::Ref<EnemyRenderer>();
    enemyAnimation.Kill();
    targetPosition = {};
    // The next life may be given the same slot; with this still set, SetPosition would return
    // early and the enemy would not move.
    hasSlot = false;
    // Raised after the slot and renderer are cleared, so a handler sees an enemy that is already
    // free to be used again.
    OnEnemyKilled.Raise(this);
    if (Weapon* w = myHose.get()) w->Reload();
}

ENGINE_REGISTER_COMPONENT(Enemy, "Tarvelo.Tankrush.Enemy");

}  // namespace Tarvelo::Tankrush
