/*
 * Runs the scene from the pool to the game-over panel. The first frame refills the fuel and builds
 * the enemies; after that each update handles the tap, then the spawn timer, then the fuel.
 * SpawnEnemy takes a lane, an idle enemy and a type in that order and switches the enemy on. A
 * defeat comes back through the static event to EnemyKilled, which frees the lane and raises the
 * count that the next draw of a type compares with the round's goal. So a round rises at a spawn,
 * not at the defeat that completes it.
 */
#include "games/tankrush/GameManager.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "engine/animation/Animation.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/data/Log.h"
#include "engine/input/Input.h"
#include "engine/math/Random.h"
#include "engine/physics/RayHit.h"
#include "engine/scene/ObjectData.h"
#include "engine/time/Time.h"
#include "framework/input/CameraRay.h"
#include "framework/sound/SoundManager.h"

namespace Tarvelo::Tankrush {

namespace {

constexpr float kFullTank = 100.0f;
/// Fuel below this counts as none: sums of 32-bit drains otherwise stop just above 0.
constexpr float kEmpty = 0.01f;
constexpr int kPoolSize = 4;
constexpr double kTutorialDelay = 0.1;
constexpr size_t kMinTypes = 3;

// Instance can still point at a manager that has been destroyed, so both cases come back as null
// and callers need a single check.
Kestro::Sound::SoundManager* LiveSound() {
    Kestro::Sound::SoundManager* s = Kestro::Sound::SoundManager::Instance;
    return s && !s->IsDestroyed() ? s : nullptr;
}

// Looks only at the object's own components and returns the first match; CheckHoses does the walk
// through the children.
const engine::ComponentData* FindData(const engine::ObjectData& o, std::string_view type) {
    for (const engine::ComponentData& cd : o.components) {
        if (cd.type && cd.type->name == type) return &cd;
    }
    return nullptr;
}

/// Checks every hose in an enemy template: it drains `fuel` and its rope starts hidden.
void CheckHoses(const engine::ObjectData& o, const std::string& path, const std::string& fuel, engine::ValidationReport& report) {
    if (const engine::ComponentData* hose = FindData(o, "Tarvelo.Tankrush.Hose")) {
        const engine::Value* f = hose->fields ? hose->fields->Get("tankFuel") : nullptr;
        // A missing field, or one that is not a string, is reported as draining "nothing".
        if (!f || !f->IsString() || f->AsString() != fuel) {
            report.Fail("truckFuel", "the hose at \"" + path + "\" of the enemy template drains \"" +
                                         (f && f->IsString() ? f->AsString() : std::string("nothing")) +
                                         "\", not the truck's fuel \"" + fuel + "\"");
        }
        const engine::ComponentData* line = FindData(o, "Line");
        // A hose without a Line passes here; Hose::Check reports that case.
        if (line && line->enabled) {
            report.Fail("enemyTemplate", "the hose's Line at \"" + path + "\" must start disabled (\"enabled\": false)");
        }
    }
    for (const engine::ObjectData& c : o.children) CheckHoses(c, path + "/" + c.name, fuel, report);
}

}  // namespace

// The match is exact, case included. The result indexes both enemyKilled and enemyCountText, so
// the order of kKindNames must agree with the order of the labels in the scene.
int GameManager::KindIndex(std::string_view name) {
    for (int i = 0; i < 3; ++i) {
        if (name == kKindNames[i]) return i;
    }
    return -1;
}

void GameManager::Describe(engine::TypeBuilder<GameManager>& b) {
    b.Inherit<Kestro::GameManager>();
    b.Field("enemyFrequency", &GameManager::enemyFrequency);
    b.Field("truckFuel", &GameManager::truckFuel).Required();
    b.Field("leftLane", &GameManager::leftLane).Required();
    b.Field("rightLane", &GameManager::rightLane).Required();
    b.Field("enemyTemplate", &GameManager::enemyTemplate).Required();
    b.Field("enemyTypes", &GameManager::enemyTypes);
    b.Field("truck", &GameManager::truck).Required();
    b.Field("counter", &GameManager::counter).Required();
    b.Field("valvebashHUD", &GameManager::valvebashHUD).Required();
    b.Field("bar", &GameManager::bar).Required();
    b.Field("round", &GameManager::round);
    b.Field("enemyCountText", &GameManager::enemyCountText);
    b.Operation("OnCounterEnded", &GameManager::OnCounterEnded);
    b.Operation("SpawnEnemy", &GameManager::SpawnEnemy);
    b.Validate(&GameManager::Check);
}

void GameManager::Check(const GameManager& g, engine::ValidationReport& report) {
    if (!(g.enemyFrequency > 0.0f)) report.Fail("enemyFrequency", "seconds between spawns must be above 0");
    if (g.enemyTypes.size() < kMinTypes) {
        report.Fail("enemyTypes", "needs at least 3 types, easiest first (rounds 6 and 12 draw from the second and "
                                  "third on); found " + std::to_string(g.enemyTypes.size()));
    }
    for (size_t i = 0; i < g.enemyTypes.size(); ++i) {
        if (!g.enemyTypes[i]) report.Fail("enemyTypes", "item " + std::to_string(i) + " is not set");
    }
    if (g.enemyCountText.size() < 3) {
        report.Fail("enemyCountText", "needs 3 labels (Motorcycle, Car, Pickup); found " + std::to_string(g.enemyCountText.size()));
    }
    for (size_t i = 0; i < g.enemyCountText.size(); ++i) {
        if (!g.enemyCountText[i]) report.Fail("enemyCountText", "item " + std::to_string(i) + " is not set");
    }
    // The lanes split at x = 0, which itself belongs to the right, the same split
    // Hose::PositionMultiplier uses to mirror the launch.
    if (const LaneBehaviour* l = g.leftLane.get(); l && !(l->GetObject().Position().x < 0.0f)) {
        report.Fail("leftLane", "the left lane must lie at x < 0 (its looks face right); found x = " +
                                    std::to_string(l->GetObject().Position().x));
    }
    if (const LaneBehaviour* r = g.rightLane.get(); r && !(r->GetObject().Position().x >= 0.0f)) {
        report.Fail("rightLane", "the right lane must lie at x >= 0 (its looks are mirrored); found x = " +
                                     std::to_string(r->GetObject().Position().x));
    }
    if (const engine::ObjectTemplate* t = g.enemyTemplate) {
        if (!FindData(t->root, "Tarvelo.Tankrush.Enemy")) {
            report.Fail("enemyTemplate", "the template \"" + t->name + "\" has no Tarvelo.Tankrush.Enemy on its root");
        }
        if (g.truckFuel) CheckHoses(t->root, t->name, g.truckFuel->AssetName(), report);
    }
}

// Both directions bind the same object and methods, so Unsubscribe receives a delegate equal to
// the one subscribed. The events are static and outlive this manager, which is why OnDisable has
// to take it off again.
void GameManager::Subscribe(bool on) {
    auto killed = Enemy::EnemyKilledHandler::Bind<&GameManager::EnemyKilled>(this);
    auto ended = Tarvelo::Common::Counter::EndCounter::Bind<&GameManager::OnCounterEnded>(this);
    if (on) {
        Enemy::OnEnemyKilled.Subscribe(killed);
        Tarvelo::Common::Counter::OnCounterEnded.Subscribe(ended);
    } else {
        Enemy::OnEnemyKilled.Unsubscribe(killed);
        Tarvelo::Common::Counter::OnCounterEnded.Unsubscribe(ended);
    }
}

void GameManager::OnEnable() {
    Kestro::GameManager::OnEnable();
    Subscribe(true);
}

// Undoes OnEnable in reverse: the subscriptions go first, the base class last.
void GameManager::OnDisable() {
    Subscribe(false);
    Kestro::GameManager::OnDisable();
}

void GameManager::OnFirstFrame() {
    // "round: " takes 7 characters and a 32-bit number at most 11, so RoundUp can refill the line
    // without growing it.
    logLine.reserve(32);

    // The fuel lives in an asset shared with the hoses, so the run sets it here instead of relying
    // on the value it holds.
    if (truckFuel) truckFuel->Value = kFullTank;
    // The interval counts from now, but spawning also waits for the countdown. If the countdown
    // lasts longer than the interval, the first attempt comes in the first update after it ends.
    lastSpawn = static_cast<float>(engine::Time::GameTime());
    // The pool, each copy with a look per type made now: play copies and destroys nothing.
    enemyPool.reserve(kPoolSize);
    if (enemyTemplate) {
        engine::World& world = engine::World::Current();
        for (int i = 0; i < kPoolSize; ++i) {
            engine::Object* o = world.Instantiate(*enemyTemplate, engine::Vec3{});
            Enemy* e = o ? o->FindComponent<Enemy>() : nullptr;
            // A copy without an Enemy on its root is destroyed and skipped, so the pool may hold
            // fewer than kPoolSize entries; code that uses it walks the list instead of assuming
            // four.
            if (!e) {
                if (o) world.Destroy(o);
                continue;
            }
            e->PrepareLooks(enemyTypes);
            e->SetAttackTarget(truck.get());
            enemyPool.emplace_back(e);
        }
        // All copies and looks were on together, more than play ever shows at once: the engine's
        // lists of renderers, shapes and animations have grown to what play needs.
        for (const engine::Ref<Enemy>& e : enemyPool) {
            e->StowLooks();
            // Being switched off is what marks an enemy as free for GetEnemy.
            e->GetObject().Switch(false);
        }
    }
    if (engine::Animation* a = counter ? counter->Anim() : nullptr) a->SetTrigger("start");
    if (Kestro::Sound::SoundManager* s = LiveSound()) {
        s->OnPlayAmbient(SoundEnumAmbient::Road);
        s->OnPlayOneShootMusic(SoundEnumMusic::Man_Down);
    }
    Kestro::GameManager::OnFirstFrame();
    StartRoutine(StartTutorialCorroutine());
    // At least three slots, so each index from KindIndex has a counter even with fewer types. With
    // five types there are five zeros, of which the named kinds use the first three.
    enemyKilled.assign(std::max(enemyTypes.size(), size_t{3}), 0);
}

engine::Routine GameManager::StartTutorialCorroutine() {
    co_await engine::Wait(kTutorialDelay);
    // A pause opened in this very frame (the pause menu, before routines run) would be toggled
    // off by the tutorial's own pause: the tutorial waits until the game runs again.
    while (valvebashHUD && valvebashHUD->isInPause) co_await engine::NextFrame();
    // The HUD is fetched again after the waits because it may have gone in the meantime; then the
    // loop above ends and no tutorial starts.
    if (Tarvelo::Common::HUD* h = valvebashHUD.get()) h->StartTutorial();
}

void GameManager::OnUpdate() {
    Kestro::GameManager::OnUpdate();
    Tap();
    const float now = static_cast<float>(engine::Time::GameTime());
    // The timer restarts even when SpawnEnemy finds no free lane or enemy, so a failed attempt
    // costs a full interval: with 2 s, a try at 10.0 that fails is repeated only after 12.0.
    if (startGame && now - lastSpawn > enemyFrequency) {
        SpawnEnemy();
        lastSpawn = now;
    }
    if (!truckFuel) return;
    // A drain can take the value below 0, so the share is clamped for the bar; 37.5 units give
    // 0.375.
    const float fill = std::clamp(truckFuel->Value / kFullTank, 0.0f, 1.0f);
    if (Kestro::Tools::Bar* b = bar.get()) b->SetFillAmount(fill);
    // The fuel stays low after this, so it is the gameOver flag that keeps the panel from opening
    // again every frame.
    if (truckFuel->Value < kEmpty && !gameOver) ShowGameOver();
}

void GameManager::Tap() {
    engine::Vec2 at;
    if (!engine::Input::PointerDown(at)) return;
    engine::RayHit hit;
    // The hit is read only once the cast has succeeded, and the tag is compared before the
    // component search.
    if (!Kestro::Inputs::CameraRay::Cast(at, hit) || !hit.object || !hit.object->CompareTag("Enemy")) return;
    // A tagged object that is no enemy (a decoration) takes the tap and nothing happens.
    if (Enemy* e = hit.object->FindComponent<Enemy>()) e->TakeDamage(1.0f);
}

void GameManager::ShowGameOver() {
    // Set before the HUD is looked up, so a missing HUD does not bring the call and its log line
    // back every frame.
    gameOver = true;
    engine::Log::Write("GameOver");
    Tarvelo::Common::HUD* h = valvebashHUD.get();
    if (!h) return;
    char line[128];
    // The text with two numbers of up to 11 characters stays well under 128, and snprintf would
    // cut it off rather than overrun the buffer.
    std::snprintf(line, sizeof line, "Vehicles stopped: %d\nRound reached: %d", static_cast<int>(Defeats()),
                  static_cast<int>(round));
    h->SetResult(Defeats(), line);
    h->ShowGameOver();
}

int32_t GameManager::Defeats() const {
    int32_t sum = 0;
    for (int32_t n : enemyKilled) sum += n;
    return sum;
}

// The right lane gets an enemy only while the left one is unavailable.
LaneBehaviour* GameManager::GetAvailableLane() const {
    if (LaneBehaviour* l = leftLane.get(); l && l->IsAvailable()) return l;
    if (LaneBehaviour* r = rightLane.get(); r && r->IsAvailable()) return r;
    return nullptr;
}

// Nothing is reserved here: until the caller switches the enemy on, a second call returns the same
// one.
Enemy* GameManager::GetEnemy() const {
    for (const engine::Ref<Enemy>& e : enemyPool) {
        if (e && !e->GetObject().IsOn()) return e.get();
    }
    return nullptr;
}

// Starts the next round and loads its row. With the default start at 0, the first rise lands on
// round 1: 1.5 s between spawns, 6 defeats to pass and an upper bound of 2.
void GameManager::RoundUp() {
    enemyKilledPerRound = 0;
    round += 1;
    logLine.assign("round: ");
    logLine.append(std::to_string(round));
    engine::Log::Write(logLine);
    const int32_t types = static_cast<int32_t>(enemyTypes.size());
    // Each row holds until the next round-up.
    switch (round) {
        case 0: enemyFrequency = 2.0f; killsForPassRound = 4; MaxDifficucultEnemy = 1; break;
        case 1: enemyFrequency = 1.5f; killsForPassRound = 6; MaxDifficucultEnemy = 2; break;
        // A row that does not name a bound keeps the earlier one: rounds 2 and 3 still use the
        // upper bound 2 from round 1, until round 4 opens it to the number of types.
        case 2: enemyFrequency = 1.0f; killsForPassRound = 6; break;
        case 3: enemyFrequency = 0.5f; killsForPassRound = 8; break;
        case 4: enemyFrequency = 1.0f; killsForPassRound = 8; MaxDifficucultEnemy = types; break;
        case 5: enemyFrequency = 0.8f; killsForPassRound = 8; break;
        case 6: enemyFrequency = 0.6f; killsForPassRound = 8; MinDifficucultEnemy = 1; break;
        // These rounds subtract from the current interval instead of setting it, so they depend on
        // round 6 having run: from 0.6 it goes to 0.5, 0.4, 0.3, 0.2 and 0.1 s by round 11.
        case 7: case 8: case 9: case 10: case 11: enemyFrequency -= 0.1f; killsForPassRound = 8; break;
        // Interval and goal carry over from round 11: about 0.1 s and 8 defeats.
        case 12: MinDifficucultEnemy = 2; break;
        // From round 13 on, every round repeats this row, with the lower bound still 2 from round
        // 12.
        default: enemyFrequency = 0.05f; killsForPassRound = 12; MaxDifficucultEnemy = types; break;
    }
}

EnemyType* GameManager::GetRandomEnemyType() {
    // Defeats beyond the goal are not carried over: with a goal of 4 and 5 defeats since the last
    // draw, the new round still starts at 0. The rise comes before the draw, so this very enemy
    // already uses the new bounds.
    if (enemyKilledPerRound >= killsForPassRound) RoundUp();
    if (enemyTypes.empty()) return nullptr;
    int index = engine::Random::Range(MinDifficucultEnemy, MaxDifficucultEnemy);
    // A lower bound beyond the last type (fewer types than the rounds expect) draws the last.
    index = std::clamp(index, 0, static_cast<int>(enemyTypes.size()) - 1);
    return enemyTypes[static_cast<size_t>(index)];
}

// Lane and enemy are checked before the type because drawing a type can raise the round; an
// attempt that finds no room leaves the round alone. The type is set while the enemy is still off,
// so it comes on with its type in place.
void GameManager::SpawnEnemy() {
    LaneBehaviour* lane = GetAvailableLane();
    if (!lane) return;
    Enemy* enemy = GetEnemy();
    if (!enemy) return;
    EnemyType* type = GetRandomEnemyType();
    if (!type) return;
    enemy->SetType(type);
    enemy->GetObject().Switch(true);
    lane->Add(enemy);
}

void GameManager::EnemyKilled(Enemy* enemy) {
    // A defeat also delays the next spawn by a full interval.
    lastSpawn = static_cast<float>(engine::Time::GameTime());
    // The manager does not record which lane the enemy took, so both are told.
    if (LaneBehaviour* l = leftLane.get()) l->Remove(enemy);
    if (LaneBehaviour* r = rightLane.get()) r->Remove(enemy);
    enemyKilledPerRound += 1;
    const int kind = enemy && enemy->type ? KindIndex(enemy->type->AssetName()) : -1;
    // The round's count has already risen, so a type outside the three names still moves the round
    // on; the labels and Defeats cover only the named kinds.
    if (kind < 0) return;
    const size_t i = static_cast<size_t>(kind);
    // enemyKilled is empty until the end of OnFirstFrame, so the index is checked before use.
    if (i >= enemyKilled.size()) return;
    enemyKilled[i] += 1;
    if (i < enemyCountText.size()) {
        if (engine::Text* label = enemyCountText[i].get()) label->SetInt(enemyKilled[i]);
    }
}

ENGINE_REGISTER_COMPONENT(GameManager, "Tarvelo.Tankrush.GameManager");

}  // namespace Tarvelo::Tankrush
