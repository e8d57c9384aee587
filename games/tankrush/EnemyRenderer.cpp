/*
 * Shows the damage, effects and attack of one enemy look. The owner calls BeginLife, then sets
 * weapon and health, and from then on passes the current health to SetDamage, which picks a damage
 * layer and plays the hit. StartAttack only fires an animation trigger; the shot itself comes when
 * Shoot is called, and goes to the weapon handed over. Looks are reused between lives, so whatever
 * a hit or explosion changes has to be undone in BeginLife.
 */
#include "games/tankrush/EnemyRenderer.h"

#include <algorithm>
#include <string>

#include "engine/animation/Animation.h"
#include "engine/core/Object.h"
#include "engine/render/ParticleSystem.h"
#include "framework/sound/SoundManager.h"

namespace Tarvelo::Tankrush {

engine::Event<engine::Vec3, EnemyType*> EnemyRenderer::sendPositionAndTypeForTrasvesti;

namespace {

constexpr size_t kStages = 3;

void PlaySFX(SoundEnumSFX sound) {
    Kestro::Sound::SoundManager* s = Kestro::Sound::SoundManager::Instance;
    // Without a live sound manager the effect is silently dropped.
    if (s && !s->IsDestroyed()) s->OnPlayOneShootSFX(sound);
}

}  // namespace

void EnemyRenderer::Describe(engine::TypeBuilder<EnemyRenderer>& b) {
    b.Field("damageLayers", &EnemyRenderer::damageLayers);
    b.Field("health", &EnemyRenderer::health);
    b.Field("myParticles", &EnemyRenderer::myParticles).Required();
    b.Field("smokeParticles", &EnemyRenderer::smokeParticles).Required();
    b.Operation("StartAttack", &EnemyRenderer::StartAttack);
    b.Operation("Shoot", &EnemyRenderer::Shoot);
    b.Operation("UseExplotion", &EnemyRenderer::UseExplotion);
    b.Operation("SetHealth", &EnemyRenderer::SetHealth);
    b.Validate(&EnemyRenderer::Check);
}

void EnemyRenderer::Check(const EnemyRenderer& r, engine::ValidationReport& report) {
    if (!r.GetObject().FindComponent<engine::Animation>()) {
        report.Fail("", "a look needs an Animation on its own object (trigger \"startAttack\", whose attack calls Shoot)");
    }
    for (size_t i = 0; i < r.damageLayers.size(); ++i) {
        if (!r.damageLayers[i]) report.Fail("damageLayers", "item " + std::to_string(i) + " is not set");
    }
}

void EnemyRenderer::OnCreate() { animation = engine::Ref<engine::Animation>(FindComponent<engine::Animation>()); }

void EnemyRenderer::OnFirstFrame() {
    animation = engine::Ref<engine::Animation>(FindComponent<engine::Animation>());
    for (size_t i = 0; i < damageLayers.size(); ++i) ShowLayer(i, false);
}

void EnemyRenderer::BeginLife() {
    isInExplotion = false;
    for (size_t i = 0; i < damageLayers.size(); ++i) ShowLayer(i, false);
    // A look switched off during ChangeScale may still be shrunk from its last hit.
    GetObject().SetLocalScale({1.0f, 1.0f, 1.0f});
    for (engine::ParticleSystem* p : {myParticles.get(), smokeParticles.get()}) {
        if (p) {
            p->Stop();
            p->Clear();
        }
    }
}

void EnemyRenderer::StartAttack() {
    if (engine::Animation* a = animation.get()) a->SetTrigger("startAttack");
}

void EnemyRenderer::Shoot() {
    if (weapon) weapon->Shoot();
}

void EnemyRenderer::ShowLayer(size_t index, bool shown) {
    if (index >= damageLayers.size()) return;
    if (engine::Object* o = damageLayers[index].get()) o->Switch(shown);
}

// Takes the health left and compares it with shares of the full health. With health 3 and three
// layers a share is 1, so 3 shows layer 0, 2 shows layer 1, and 1 or less shows layer 2.
void EnemyRenderer::SetDamage(float actualHealth) {
    if (actualHealth <= 0.0f && !isInExplotion) {
        UseExplotion();
        PlaySFX(SoundEnumSFX::Explotion);
        // Set before ShootHit runs, so the explosion's sound is not doubled by a punch; it also
        // keeps later hits in this life from exploding again here.
        isInExplotion = true;
    }
    // Stages of the full health shared out over the layers (thirds without any), with a
    // little slack so that a health such as 6.9 in three stages still reaches its first.
    const size_t layers = damageLayers.size();
    const float step = health / static_cast<float>(layers > 0 ? layers : kStages);
    const float slack = 1e-4f * std::max(1.0f, health);
    int stage = -1;  // the entry to show, -1 for none
    if (actualHealth <= step + slack) stage = 2;
    else if (actualHealth <= 2.0f * step + slack) stage = 1;
    else if (actualHealth <= 3.0f * step + slack) stage = 0;
    // Reached when the health is above three shares, as with six layers and health still full: 6
    // is above 3 × 1. Such a hit shows no layer, smoke, sound or shrinking.
    if (stage < 0) {
        for (size_t i = kStages; i-- > 0;) ShowLayer(i, false);
        return;
    }
    ShootHit();
    StartRoutine(ChangeScale());
    if (engine::ParticleSystem* p = smokeParticles.get()) p->Play();
    // ShowLayer ignores an index past the end, so a look with fewer than three layers is fine
    // here.
    for (size_t i = kStages; i-- > 0;) ShowLayer(i, static_cast<int>(i) == stage);
}

void EnemyRenderer::ShootHit() {
    if (!isInExplotion) PlaySFX(SoundEnumSFX::RealisticPunch);
}

void EnemyRenderer::UseExplotion() {
    if (engine::ParticleSystem* p = myParticles.get()) p->Play();
}

// A short punch effect: the scale drops in steps of 0.01 to about 0.95, then climbs back until it
// is at least 1. Rounding can leave it slightly off 1, which BeginLife corrects.
engine::Routine EnemyRenderer::ChangeScale() {
    engine::Object& o = GetObject();
    float s = 1.0f;
    do {
        co_await engine::Wait(0.001);
        s -= 0.01f;
        o.SetLocalScale({s, s, s});
    } while (s > 0.95f);
    while (s < 1.0f) {
        co_await engine::Wait(0.001);
        s += 0.01f;
        o.SetLocalScale({s, s, s});
    }
}

void EnemyRenderer::SendPositionAndTypeForTrasvesti(EnemyType* type) {
    if (sendPositionAndTypeForTrasvesti.HasSubscribers()) {
        sendPositionAndTypeForTrasvesti.Raise(GetObject().Position(), type);
    }
}

ENGINE_REGISTER_COMPONENT(EnemyRenderer, "Tarvelo.Tankrush.EnemyRenderer");

}  // namespace Tarvelo::Tankrush
