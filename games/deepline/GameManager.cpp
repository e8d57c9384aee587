/*
 * Runs one dive from the first frame to the result panel. Events from the diver, the hazards and
 * the world detector reach handlers that start or stop the world segments, the distance count and
 * the spawns. In the descent the crank zones halt the world and the count through inFinalZone and
 * inCrankZone. InCrack then adds up laps and calls ChangeDirection, which reverses movement,
 * distance and trigger groups and sets toUp, the flag that decides where later hazards start and
 * head. GameOver and Finish share the ended flag, so the first of them settles the result. Check,
 * the registered validator, reports pools and zones that the handlers could not work with.
 */
#include "games/deepline/GameManager.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "engine/animation/Animation.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/data/Log.h"
#include "engine/data/Value.h"
#include "engine/math/Random.h"
#include "engine/physics/Shape2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/ObjectData.h"
#include "engine/time/Time.h"
#include "engine/ui/Text.h"
#include "framework/sound/SoundManager.h"
#include "framework/spawning/Pool.h"
#include "framework/spawning/PoolExhaustedException.h"
#include "framework/tools/Bar.h"
#include "games/deepline/Enemy.h"
#include "games/deepline/World.h"
#include "games/deepline/ZoneName.h"
#include "shell/Counter.h"
#include "shell/HUD.h"

namespace Tarvelo::Deepline {

using Kestro::Utilities::Spawning::Pool;

namespace {

constexpr double kBubblesPeriod = 10.0;
constexpr double kTutorialDelay = 0.1;
// One lap is one wait of this length in InCrack, so kLaps (10) laps at 1 s give the ten seconds on
// the crank; changing either value changes that time.
constexpr double kLapSeconds = 1.0;
constexpr double kFinalStageGap = 15.0;
constexpr double kWinPanelDelay = 1.5;
constexpr float kValvulaDelay = 0.3f;

// Instance can still be set after the sound manager was destroyed, so both cases become nullptr
// and callers need a single test.
Kestro::Sound::SoundManager* LiveSound() {
    Kestro::Sound::SoundManager* s = Kestro::Sound::SoundManager::Instance;
    return s && !s->IsDestroyed() ? s : nullptr;
}

void PlaySFX(SoundEnumSFX sound) {
    if (Kestro::Sound::SoundManager* s = LiveSound()) s->OnPlayOneShootSFX(sound);
}

// A component without field data and a field that was left out both give nullptr. The pointer
// refers into the template's own data, so it must not be kept beyond it.
const engine::Value* FieldOf(const engine::ComponentData& cd, std::string_view field) {
    return cd.fields && cd.fields->IsObject() ? cd.fields->Get(field) : nullptr;
}

// Matches exact type names. A shape type missing from this list is not counted as solid, and a
// template that relies on it is then reported as unable to touch the diver.
bool IsShape(std::string_view type) {
    return type == "BoxShape2D" || type == "CircleShape2D" || type == "CapsuleShape2D" || type == "PolygonShape2D";
}

/// A hazard template's root must move, be kinematic and touch: a mover, a kinematic body, a solid shape
/// and the hazard itself. Fish are never given a speed by code, so their mover must carry one.
void CheckHazardTemplate(const Pool* pool, const char* field, std::string_view hazard, engine::ValidationReport& report) {
    // An unset pool is passed over here because Describe already marks the four pool fields as
    // Required.
    if (!pool) return;
    if (!pool->canSpawn) report.Fail(field, "the pool must be able to grow (canSpawn true): a busy dive may need more copies");
    if (pool->initialObjects < 1) report.Fail(field, "the pool needs initialObjects of at least 1, made before play");
    const engine::ObjectTemplate* t = pool->objectTemplate;
    if (!t) {
        report.Fail(field, "the pool has no objectTemplate");
        return;
    }
    // Only the root's components are looked at, so a body or shape on a child does not count. The
    // flags are gathered over the whole list before anything missing is reported, so one run can
    // list several faults of the same template.
    bool mover = false, kinematic = false, solid = false, enemy = false;
    for (const engine::ComponentData& cd : t->root.components) {
        if (!cd.type) continue;
        const std::string_view type = cd.type->name;
        if (type == "Tarvelo.Deepline.TranslateSceneObject") {
            mover = true;
            if (hazard == "Tarvelo.Deepline.Fish") {
                const engine::Value* can = FieldOf(cd, "canMove");
                const engine::Value* speed = FieldOf(cd, "speed");
                // Written as !(speed > 0) rather than speed <= 0, so that a NaN is rejected too.
                if (!can || !can->IsBool() || !can->AsBool() || !speed || !speed->IsNumber() || !(speed->AsNumber() > 0.0)) {
                    report.Fail(field, "template \"" + t->name + "\": the fish's mover needs canMove true and a speed above 0");
                }
            }
        } else if (type == "Body2D") {
            const engine::Value* kind = FieldOf(cd, "bodyType");
            kinematic = kind && kind->IsString() && kind->AsString() == "Kinematic";
        } else if (IsShape(type)) {
            const engine::Value* trig = FieldOf(cd, "isTrigger");
            // A shape without an isTrigger field counts as solid; only an explicit true makes it a
            // trigger. One solid shape is enough, whatever other triggers the root has.
            if (!trig || !trig->IsBool() || !trig->AsBool()) solid = true;
        } else if (type == hazard) {
            enemy = true;
        }
    }
    if (!enemy) report.Fail(field, "template \"" + t->name + "\" has no " + std::string(hazard) + " on its root");
    if (!mover) report.Fail(field, "template \"" + t->name + "\" has no Tarvelo.Deepline.TranslateSceneObject on its root");
    if (!kinematic) report.Fail(field, "template \"" + t->name + "\" needs a Body2D with bodyType Kinematic on its root");
    if (!solid) report.Fail(field, "template \"" + t->name + "\" needs a solid (not trigger) 2D shape on its root, to touch the diver");
}

/// A hazard or final-stage zone's name: exactly one kind word, one dash and a decimal number.
bool GoodZoneName(const std::string& name) {
    static constexpr std::string_view kWords[] = {"JellyFish", "Bomb", "Submarine", "FinalStage"};
    int words = 0;
    for (std::string_view w : kWords) {
        // Counts the different kind words in the name, so "BombSubmarine-2" gives 2 and is refused
        // because its kind would be ambiguous.
        if (name.find(w) != std::string::npos) ++words;
    }
    // "Bomb-3" passes with the digits "3"; "Bomb-" has no digits, "Bomb-3-1" has a second dash and
    // "Bomb-3a" has a letter, so all three fail.
    const size_t dash = name.find('-');
    if (words != 1 || dash == std::string::npos || name.find('-', dash + 1) != std::string::npos) return false;
    const std::string digits = name.substr(dash + 1);
    if (digits.empty()) return false;
    for (char c : digits) {
        if (c < '0' || c > '9') return false;
    }
    // A plain "0" is accepted by its text, because the test on ZoneNumber demands a result above 0
    // and could not tell a real zero from a failed reading.
    return digits == "0" || ZoneNumber(name) > 0;
}

// Checks the group's descendants at any depth, but not the group object itself. The descent flag
// is passed down unchanged, so the ban on crank triggers holds for nested objects as well.
void CheckZones(const engine::Object& group, const char* field, bool descent, engine::ValidationReport& report) {
    for (const auto& child : group.Children()) {
        const engine::Object& z = *child;
        if (z.CompareTag("EnemyZone") && !GoodZoneName(z.Name())) {
            report.Fail(field, "zone \"" + z.Path() + "\": a zone's name needs one kind word (JellyFish, Bomb, Submarine, "
                               "FinalStage), one dash and a decimal number");
        }
        if (descent && (z.CompareTag("CrankZone") || z.CompareTag("OnCrank"))) {
            report.Fail(field, "\"" + z.Path() + "\" (" + z.Tag() + ") must not sit under triggersDown: it is switched off "
                               "for the ascent, and its exit would end the crank");
        }
        CheckZones(z, field, descent, report);
    }
}

}  // namespace

// Required covers the single references. The list submarineStartposition has no such mark, so
// Check tests both its size and its items.
void GameManager::Describe(engine::TypeBuilder<GameManager>& b) {
    b.Inherit<Kestro::GameManager>();
    b.Field("jellyfishPool", &GameManager::jellyfishPool).Required();
    b.Field("submarinesPool", &GameManager::submarinesPool).Required();
    b.Field("bombsPool", &GameManager::bombsPool).Required();
    b.Field("fishPool", &GameManager::fishPool).Required();
    b.Field("startpositionToDown", &GameManager::startpositionToDown).Required();
    b.Field("jellyfishstartposition", &GameManager::jellyfishstartposition).Required();
    b.Field("submarineStartposition", &GameManager::submarineStartposition);
    b.Field("superiorShape", &GameManager::superiorShape).Required();
    b.Field("inferiorShape", &GameManager::inferiorShape).Required();
    b.Field("textDistance", &GameManager::textDistance).Required();
    b.Field("textTimeInCrank", &GameManager::textTimeInCrank).Required();
    b.Field("canCountDistance", &GameManager::canCountDistance);
    b.Field("newWorld", &GameManager::newWorld).Required();
    b.Field("middleWorld", &GameManager::middleWorld).Required();
    b.Field("lastWorld", &GameManager::lastWorld).Required();
    b.Field("myHero", &GameManager::myHero).Required();
    b.Field("valvula", &GameManager::valvula).Required();
    b.Field("deltaDistance", &GameManager::deltaDistance);
    b.Field("triggersDown", &GameManager::triggersDown).Required();
    b.Field("triggersUp", &GameManager::triggersUp).Required();
    b.Field("counter", &GameManager::counter).Required();
    b.Field("bar", &GameManager::bar).Required();
    b.Field("valvebashHUD", &GameManager::valvebashHUD).Required();
    b.Field("bubbles", &GameManager::bubbles).Required();
    b.Field("winCondition", &GameManager::winCondition).Required();
    b.Operation("Restart", &GameManager::Restart);
    // This string is the one IsOnCrank hands to CallLater, so the two must stay equal.
    b.Operation("DisableValvula", &GameManager::DisableValvula);
    b.Validate(&GameManager::Check);
}

void GameManager::Check(const GameManager& g, engine::ValidationReport& report) {
    if (g.submarineStartposition.empty()) {
        report.Fail("submarineStartposition", "needs at least one spawn point for submarines and fish");
    }
    for (size_t i = 0; i < g.submarineStartposition.size(); ++i) {
        if (!g.submarineStartposition[i]) report.Fail("submarineStartposition", "item " + std::to_string(i) + " is not set");
    }
    // The negated comparison also refuses NaN. The value must start positive because
    // ChangeDirection gets the ascent's step by flipping its sign.
    if (!(g.deltaDistance > 0.0f)) report.Fail("deltaDistance", "the metres added per descending frame must be above 0");
    CheckHazardTemplate(g.jellyfishPool.get(), "jellyfishPool", "Tarvelo.Deepline.Jellyfish", report);
    CheckHazardTemplate(g.bombsPool.get(), "bombsPool", "Tarvelo.Deepline.Bomb", report);
    CheckHazardTemplate(g.submarinesPool.get(), "submarinesPool", "Tarvelo.Deepline.Submarine", report);
    CheckHazardTemplate(g.fishPool.get(), "fishPool", "Tarvelo.Deepline.Fish", report);
    if (const engine::Object* down = g.triggersDown.get()) CheckZones(*down, "triggersDown", true, report);
    if (const engine::Object* up = g.triggersUp.get()) CheckZones(*up, "triggersUp", false, report);
}

// One table serves both subscribing and unsubscribing, so the two cannot drift apart. The events
// are static and outlive this object: a handler left subscribed after a scene reload would be
// called on a manager that is gone.
void GameManager::Subscribe(bool on) {
    using D = engine::Delegate<void()>;
    using N = engine::Delegate<void(int32_t)>;
    using S = engine::Delegate<void(const std::string&)>;
    auto toggle = [on](auto& event, auto handler) {
        if (on) event.Subscribe(handler);
        else event.Unsubscribe(handler);
    };
    toggle(TranslateSceneObject::disabledSceneObject, S::Bind<&GameManager::DisabledSceneObject>(this));
    // Shares its handler with the line above: a diver switched off as a scene object and a diver
    // touched by a hazard both end the dive.
    toggle(Enemy::collisionWithHero, S::Bind<&GameManager::DisabledSceneObject>(this));
    toggle(Character::isInCenter, D::Bind<&GameManager::IsInCenter>(this));
    toggle(Character::isInMovementZone, D::Bind<&GameManager::IsInMovementZone>(this));
    toggle(Character::isOnCrankZone, D::Bind<&GameManager::IsOnCrankZone>(this));
    toggle(Character::isOnCrank, D::Bind<&GameManager::IsOnCrank>(this));
    toggle(Character::isOffCrank, D::Bind<&GameManager::IsOffCrank>(this));
    toggle(Character::isOffCrankZone, D::Bind<&GameManager::IsOffCrackZone>(this));
    toggle(Character::finalStageEvent, N::Bind<&GameManager::FinalStageEvent>(this));
    toggle(Character::finish, D::Bind<&GameManager::Finish>(this));
    toggle(World::jellyfishEvent, N::Bind<&GameManager::JellyfishEvent>(this));
    toggle(World::bombEvent, N::Bind<&GameManager::BombEvent>(this));
    toggle(World::submarineEvent, N::Bind<&GameManager::SubmarineEvent>(this));
    // Not the same event as Character::isOnCrankZone above. This one comes from the world detector
    // and sets inCrankZone; the diver's own sets inFinalZone.
    toggle(World::isOnCrankZone, D::Bind<&GameManager::IsOnCrankZoneStopWorld>(this));
}

void GameManager::OnEnable() {
    Kestro::GameManager::OnEnable();
    Subscribe(true);
    // Room for the log lines built in this string, so that assign and append can reuse it without
    // allocating in play. The longest prefix, "FinalStageCorroutine: ", has 22 characters and an
    // int32_t adds at most 11.
    line.reserve(64);
}

void GameManager::OnDisable() {
    Subscribe(false);
    Kestro::GameManager::OnDisable();
}

void GameManager::OnFirstFrame() {
    StartRoutine(BubblesCorroutine());
    if (engine::Object* o = triggersDown.get()) o->Switch(true);
    if (engine::Object* o = triggersUp.get()) o->Switch(false);
    if (engine::Text* t = textTimeInCrank.get()) t->GetObject().Switch(false);
    // The order matters: IsNotInCenter below adds 2 to this value, so the dive starts at 2 metres.
    // Resetting it after that call would start it at 0.
    herodistance = 0.0f;
    // Overrides whatever the scene stored in this field; counting waits until IsInCenter.
    canCountDistance = false;
    if (engine::Shape2D* s = superiorShape.get()) s->SetEnabled(false);
    if (engine::Shape2D* s = inferiorShape.get()) s->SetEnabled(false);
    IsNotInCenter();
    if (engine::Animation* a = counter ? counter->Anim() : nullptr) a->SetTrigger("start");
    if (Kestro::Sound::SoundManager* s = LiveSound()) {
        s->OnPlayAmbient(SoundEnumAmbient::BubblesInCaveModify);
        s->OnPlayOneShootMusic(SoundEnumMusic::bensound_deepblue_recortado);
    }
    Kestro::GameManager::OnFirstFrame();
    StartRoutine(StartTutorialCorroutine());
}

void GameManager::OnUpdate() {
    if (canCountDistance) CountDistance();
}

// Stopping applies to all three segments, while starting leaves out those whose NeverMove is true.
void GameManager::SetWorldCanMove(bool move) {
    for (TranslateSceneObject* m : {newWorld.get(), middleWorld.get(), lastWorld.get()}) {
        if (m && (!move || !m->NeverMove())) m->canMove = move;
    }
}

void GameManager::DisabledSceneObject(const std::string& name) {
    // Looks for "Hero" anywhere in the name. Other names may arrive through disabledSceneObject
    // and are ignored.
    if (name.find("Hero") != std::string::npos) GameOver();
}

void GameManager::IsInCenter() {
    if (ended) return;
    if (engine::Shape2D* s = superiorShape.get()) s->SetEnabled(true);
    if (engine::Shape2D* s = inferiorShape.get()) s->SetEnabled(false);
    // Held in the crank zone he must not start the distance again.
    if (!inCrankZone && !inFinalZone) canCountDistance = true;
}

void GameManager::IsInMovementZone() {
    // inCrankZone stays set until the diver leaves the crank zone on the way up, so this event
    // cannot set the world moving again while he is held there.
    if (ended || inCrankZone) return;
    SetWorldCanMove(true);
}

void GameManager::IsOnCrankZone() {
    // A repeated event inside the zone changes nothing. From here the lap label takes the place of
    // the distance label until ChangeDirection swaps them back.
    if (inFinalZone) return;
    inFinalZone = true;
    SetWorldCanMove(false);
    canCountDistance = false;
    if (engine::Text* t = textTimeInCrank.get()) t->GetObject().Switch(true);
    if (engine::Text* t = textDistance.get()) t->GetObject().Switch(false);
}

void GameManager::IsOnCrank() {
    // In the ascent the laps are already done, so touching the crank again must not start another
    // count.
    if (toUp) return;
    StartRoutine(InCrack());
    CallLater("DisableValvula", kValvulaDelay);
}

void GameManager::IsOffCrank() {
    if (engine::Object* v = valvula.get()) v->Switch(true);
}

void GameManager::IsOffCrackZone() {
    // Only the way up leaves the crank zone for good; a swipe out of it in the descent must not
    // stop the lap count.
    if (!toUp || !inFinalZone) return;
    // Clearing inCrankZone is what lets IsInMovementZone move the world again. ChangeDirection
    // reversed the segments but left them standing, so the way up starts moving only after this.
    StopAllRoutines();
    inFinalZone = false;
    inCrankZone = false;
}

void GameManager::FinalStageEvent(int32_t quantity) {
    line.assign("FinalStageEvent: ").append(std::to_string(quantity));
    engine::Log::Write(line);
    StartRoutine(FinalStageCorroutine(quantity));
}

void GameManager::JellyfishEvent(int32_t quantity) {
    line.assign("JellyfishEvent: ").append(std::to_string(quantity));
    engine::Log::Write(line);
    // A quantity of 2 gives two jellyfish and one fish. With 0 or less the loop is skipped, but
    // the fish still comes.
    for (int32_t i = 0; i < quantity; ++i) InstanceNewFellyfish();
    InstanceNewFish();
}

void GameManager::BombEvent(int32_t quantity) {
    line.assign("BombEvent: ").append(std::to_string(quantity));
    engine::Log::Write(line);
    for (int32_t i = 0; i < quantity; ++i) InstanceNewBomb();
    InstanceNewFish();
}

void GameManager::SubmarineEvent(int32_t quantity) {
    line.assign("SubmarineEvent: ").append(std::to_string(quantity));
    engine::Log::Write(line);
    for (int32_t i = 0; i < quantity; ++i) InstanceNewSubmarine();
    InstanceNewFish();
}

void GameManager::IsOnCrankZoneStopWorld() {
    // In the ascent the detector passes the crank zone again; the world must go on.
    if (toUp) return;
    inCrankZone = true;
    SetWorldCanMove(false);
    canCountDistance = false;
}

void GameManager::IsNotInCenter() {
    canCountDistance = false;
    // A fixed step that reaches the label and the bar only with the next CountDistance, and counts
    // towards deepest only then.
    herodistance += 2.0f;
}

void GameManager::CountDistance() {
    // Added once per counting frame, not scaled by time: at 0.02, fifty frames make one metre. In
    // the ascent the step is negative, so herodistance falls while deepest keeps its highest value
    // for the result.
    herodistance += deltaDistance;
    if (herodistance > deepest) deepest = herodistance;
    if (engine::Text* t = textDistance.get()) t->SetFloat(herodistance, "0.#", "Distancia: ", " metros");
    // The bar is full at 0 m (0 / -62 + 1 = 1), half full at 31 m and empty at 62 m, and fills up
    // again on the way back.
    if (Kestro::Tools::Bar* b = bar.get()) b->SetFillAmount(herodistance / -kBarDepth + 1.0f);
}

engine::Object* GameManager::Take(Pool* pool, const char* what) {
    // The test on ended stops spawns from routines and zones that are still running after the dive
    // is over.
    if (ended || !pool) return nullptr;
    engine::Object* o = nullptr;
    try {
        o = pool->GetObject();
    } catch (const Kestro::Utilities::Spawning::Exceptions::PoolExhaustedException& e) {
        engine::Log::Write(std::string("Deepline: no free ") + what + " in its pool (" + e.what() + "); this spawn is skipped");
        return nullptr;
    }
    // The copy is switched on before the caller places it, so code that runs on enabling must not
    // rely on its position.
    if (o) o->Switch(true);
    return o;
}

engine::Object* GameManager::SpawnPoint(const engine::Ref<engine::Object>& point) const { return point.get(); }

engine::Object* GameManager::SubmarinePoint() const {
    // Without this test an empty list would still be indexed below.
    if (submarineStartposition.empty()) return nullptr;
    // The upper bound is excluded, so three points give the indices 0 to 2.
    const int i = engine::Random::Range(0, static_cast<int>(submarineStartposition.size()));
    return submarineStartposition[static_cast<size_t>(i)].get();
}

void GameManager::InstanceNewFellyfish() {
    engine::Object* o = Take(jellyfishPool.get(), "jellyfish");
    if (!o) return;
    if (engine::Object* p = jellyfishstartposition.get()) o->SetPosition(p->Position());
    // The ascent replaces the position set above with the upper start point and then turns the
    // jellyfish downwards.
    if (toUp) {
        if (engine::Object* p = startpositionToDown.get()) o->SetPosition(p->Position());
        if (Jellyfish* j = o->FindComponent<Jellyfish>()) j->ChangeDirectionToDown();
    }
}

void GameManager::InstanceNewBomb() {
    engine::Object* o = Take(bombsPool.get(), "bomb");
    if (!o) return;
    engine::Object* p = (toUp ? startpositionToDown : jellyfishstartposition).get();
    // Offsets -2 to 2, both ends included: the five columns across the screen.
    const int k = engine::Random::Range(-2, 3);
    // The column offset goes on x, and y is one unit below the start point in both directions of
    // the dive. With k = -2 and a point at (0, -6, 0) the bomb starts at (-2, -7, 0).
    if (p) o->SetPosition(p->Position() + engine::Vec3{static_cast<float>(k), -1.0f, 0.0f});
    if (toUp) {
        if (Bomb* b = o->FindComponent<Bomb>()) b->ChangeDirectionToDown();
    }
}

void GameManager::InstanceNewSubmarine() {
    if (ended) return;
    engine::Object* p = SubmarinePoint();
    engine::Object* o = Take(submarinesPool.get(), "submarine");
    if (!o) return;
    if (p) o->SetPosition(p->Position());
    if (Submarine* s = o->FindComponent<Submarine>()) {
        // SetDirection goes by the half of the screen the copy stands on, so it must come after
        // SetPosition. The turn downwards comes last because it works on the direction set here.
        s->SetDirection();
        if (toUp) s->ChangeDirectionToDown();
    }
}

void GameManager::InstanceNewFish() {
    if (ended) return;
    engine::Object* p = SubmarinePoint();
    engine::Object* o = Take(fishPool.get(), "fish");
    if (!o) return;
    if (p) o->SetPosition(p->Position());
    // The same order as for submarines, but the fish's own ChangeDirectionToDown only marks it for
    // the ascent and leaves it swimming up.
    if (Fish* f = o->FindComponent<Fish>()) {
        f->SetDirection();
        if (toUp) f->ChangeDirectionToDown();
    }
}

// Letting go of the crank does not stop this loop, and IsOnCrank starts a new one each time it
// fires in the descent. Loops that overlap share lapsInCrank. The checks at the top run again
// after every wait, so an ended dive is noticed within one lap.
engine::Routine GameManager::InCrack() {
    for (;;) {
        // A dive that ended on the crank does not turn into the ascent.
        if (ended) co_return;
        if (lapsInCrank >= kLaps) {
            // Another loop may already have turned the dive. A second ChangeDirection would flip
            // every sign back to the descent.
            if (!toUp) ChangeDirection();
            co_return;
        }
        PlaySFX(SoundEnumSFX::valvula);
        co_await engine::Wait(kLapSeconds);
        lapsInCrank += 1.0f;
        if (engine::Text* t = textTimeInCrank.get()) t->SetFloat(lapsInCrank, "0");
    }
}

// Must run once per dive, because it negates values instead of setting them. It does not start the
// segments: their canMove stays false until the diver has left the crank zone and reached the
// movement zone.
void GameManager::ChangeDirection() {
    engine::Log::Write("ChangeDirection");
    for (TranslateSceneObject* m : {newWorld.get(), middleWorld.get(), lastWorld.get()}) {
        if (m) m->direction = m->direction * -1.0f;
    }
    if (Character* h = myHero.get()) h->ChangeDirection();
    deltaDistance = -deltaDistance;
    if (engine::Text* t = textTimeInCrank.get()) t->GetObject().Switch(false);
    if (engine::Text* t = textDistance.get()) t->GetObject().Switch(true);
    // The distance label is showing again, and the step is now negative, so the count runs back
    // towards the surface.
    canCountDistance = true;
    if (engine::Object* o = triggersDown.get()) o->Switch(false);
    if (engine::Object* o = triggersUp.get()) o->Switch(true);
    toUp = true;
    // The barriers change places: the floor now holds the diver on the screen and the way up is
    // open.
    if (engine::Shape2D* s = inferiorShape.get()) s->SetEnabled(true);
    if (engine::Shape2D* s = superiorShape.get()) s->SetEnabled(false);
    engine::Log::Write(toUp ? "toUp: True" : "toUp: False");
}

void GameManager::SetResult() {
    Tarvelo::Common::HUD* h = valvebashHUD.get();
    if (!h) return;
    // Rounds to whole metres, halves upwards: 41.4 gives 41 and 41.5 gives 42. The same number
    // goes to the HUD as the record and into the text, so the two agree.
    const int32_t metres = static_cast<int32_t>(std::lround(std::max(0.0f, deepest)));
    h->SetResult(metres, "Deepest: " + std::to_string(metres) + " m\n" +
                             (won ? "Back at the surface!" : "The dive ended below"));
}

void GameManager::GameOver() {
    if (ended) return;
    // Set before any call below, so an event that leads back here or to Finish during the shutdown
    // returns at once.
    ended = true;
    engine::Log::Write("Perdiste");
    canCountDistance = false;
    GameOverEvent();
    // The result must reach the HUD before the panel is shown; the win follows the same order in
    // ShowGameOverCorroutine.
    SetResult();
    if (Tarvelo::Common::HUD* h = valvebashHUD.get()) h->ShowGameOver();
    if (engine::ParticleSystem* p = bubbles.get()) p->Play();
}

void GameManager::Finish() {
    if (ended) return;
    // Blocks GameOver from now on, so a hazard that touches the diver during the 1.5 s before the
    // panel cannot turn the win into a loss.
    ended = true;
    won = true;
    engine::Log::Write("Finish");
    if (engine::Animation* a = winCondition.get()) a->SetTrigger("WinCondition");
    SetWorldCanMove(false);
    canCountDistance = false;
    // IsInCenter may have switched the ceiling on again since the turn.
    if (engine::Shape2D* s = superiorShape.get()) s->SetEnabled(false);
    StartRoutine(ShowGameOverCorroutine());
}

void GameManager::Restart() {
    // A restart from the pause menu must not start the new scene frozen.
    if (engine::Time::TimeScale() == 0.0f) {
        const Tarvelo::Common::HUD* h = valvebashHUD.get();
        // The time scale is global and survives the scene change. The HUD's stored scale is used
        // when it is above 0; a stored 0 would keep the game frozen, so 1 takes its place.
        engine::Time::SetTimeScale(h && h->myTimeScale > 0.0f ? h->myTimeScale : 1.0f);
    }
    engine::World& world = engine::World::Current();
    world.LoadScene(world.ActiveSceneName());
}

void GameManager::DisableValvula() {}

// Plays before the first wait, so bubbles and sound come at the start and then every 10 s.
engine::Routine GameManager::BubblesCorroutine() {
    for (;;) {
        if (engine::ParticleSystem* p = bubbles.get()) p->Play();
        PlaySFX(SoundEnumSFX::bubblingModify);
        co_await engine::Wait(kBubblesPeriod);
    }
}

engine::Routine GameManager::StartTutorialCorroutine() {
    co_await engine::Wait(kTutorialDelay);
    if (Tarvelo::Common::HUD* h = valvebashHUD.get()) h->StartTutorial();
}

// A quantity of 3 spawns submarines after 0, 15 and 30 s; 0 or less spawns none. If the dive ends
// in between, InstanceNewSubmarine returns early and the remaining rounds only log and wait.
engine::Routine GameManager::FinalStageCorroutine(int32_t quantity) {
    for (int32_t i = 0; i < quantity; ++i) {
        line.assign("FinalStageCorroutine: ").append(std::to_string(i));
        engine::Log::Write(line);
        InstanceNewSubmarine();
        co_await engine::Wait(kFinalStageGap);
    }
}

engine::Routine GameManager::ShowGameOverCorroutine() {
    co_await engine::Wait(kWinPanelDelay);
    // Read after the delay, but unchanged by it: Finish has already set won and stopped the count
    // that raises deepest.
    SetResult();
    if (Tarvelo::Common::HUD* h = valvebashHUD.get()) h->ShowGameOver();
}

ENGINE_REGISTER_COMPONENT(GameManager, "Tarvelo.Deepline.GameManager");

}  // namespace Tarvelo::Deepline
