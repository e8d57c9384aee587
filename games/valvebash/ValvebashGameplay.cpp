/*
 * Connects touches, thieves, breaches and the fuel bar into one game. Static events drive it: a
 * broken tube takes a breach from the pool, an opened or fixed breach changes the summed leak, and
 * OnUpdate drains the bar by that sum until it is empty and the game ends. Touches go the other
 * way, from the input events to the thief or breach that was hit. Subscriptions last exactly from
 * OnEnable to OnDisable, and the components found in OnCreate are used by everything after it.
 */
#include "games/valvebash/ValvebashGameplay.h"

#include <algorithm>

#include "basegames/whacamole/WhacAmoleStatus.h"
#include "engine/scene/ObjectData.h"
#include "framework/spawning/Pool.h"
#include "engine/animation/Animation.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/data/Log.h"
#include "engine/time/Time.h"
#include "framework/input/StandardInput.h"
#include "framework/sound/SoundManager.h"
#include "framework/spawning/PoolExhaustedException.h"
#include "games/valvebash/Huachicolero.h"

namespace Tarvelo::Valvebash {

using Kestro::BaseGames::WhacAmole::Spot;
using Kestro::BaseGames::WhacAmole::WhacAmoleBehaviour;
using Kestro::BaseGames::WhacAmole::WhacAmoleStatus;

namespace {

constexpr double kStainDelay = 0.2;

// During a scene change the manager may be destroyed while the static pointer is still set, so
// both are tested; OnDisable relies on this.
Kestro::Sound::SoundManager* LiveSound() {
    Kestro::Sound::SoundManager* s = Kestro::Sound::SoundManager::Instance;
    return s && !s->IsDestroyed() ? s : nullptr;
}

void PlaySFX(SoundEnumSFX sound) {
    if (Kestro::Sound::SoundManager* s = LiveSound()) s->OnPlayOneShootSFX(sound);
}

// Looks at the template's stored data, since no copy exists yet to ask for a component; children
// are not searched.
bool RootCarries(const engine::ObjectTemplate& t, std::string_view typeName) {
    for (const engine::ComponentData& cd : t.root.components) {
        if (cd.type && cd.type->name == typeName) return true;
    }
    return false;
}

}  // namespace

// The first word contained in the name wins, and its position is the kind: a name with the third
// word gives 2, one with none gives -1. The match is case-sensitive, so the order and spelling of
// the words tie object names to the labels.
int ValvebashGameplay::KindIndex(std::string_view name) {
    for (size_t i = 0; i < kKindWords.size(); ++i) {
        if (name.find(kKindWords[i]) != std::string_view::npos) return static_cast<int>(i);
    }
    return -1;
}

void ValvebashGameplay::Describe(engine::TypeBuilder<ValvebashGameplay>& b) {
    b.Inherit<Kestro::GameManager>();
    b.Field("cameraShake", &ValvebashGameplay::cameraShake).Required();
    b.Field("reductionFrequence", &ValvebashGameplay::reductionFrequence);
    b.Field("bar", &ValvebashGameplay::bar).Required();
    b.Field("automaticStart", &ValvebashGameplay::automaticStart);
    b.Field("counter", &ValvebashGameplay::counter).Required();
    b.Field("hud", &ValvebashGameplay::hud).Required();
    b.Field("mancha", &ValvebashGameplay::mancha).Required();
    b.Field("enemyCountText", &ValvebashGameplay::enemyCountText);
    b.Operation("Restart", &ValvebashGameplay::Restart);
    b.Operation("StartGame", &ValvebashGameplay::StartGame);
    b.Operation("EndingTouch", &ValvebashGameplay::EndingTouch);
    b.Operation("CheckForInstantHuachicoleroRelease", &ValvebashGameplay::CheckForInstantHuachicoleroRelease);
    b.Validate(&ValvebashGameplay::Check);
}

void ValvebashGameplay::Check(const ValvebashGameplay& g, engine::ValidationReport& report) {
    // Written as a negated comparison so that NaN is refused along with 0 and negative values.
    if (!(g.reductionFrequence > 0.0f)) report.Fail("reductionFrequence", "seconds between drain ticks must be above 0");
    const size_t kinds = kKindWords.size();
    if (g.enemyCountText.size() < kinds) {
        report.Fail("enemyCountText", "needs " + std::to_string(kinds) +
                                          " labels, one per thief kind (Valiente, cavaducto, fortachon, "
                                          "cuelloblanco); found " + std::to_string(g.enemyCountText.size()));
    }
    for (size_t i = 0; i < g.enemyCountText.size(); ++i) {
        if (!g.enemyCountText[i]) report.Fail("enemyCountText", "item " + std::to_string(i) + " is not set");
    }
    const engine::Object& o = g.GetObject();
    const WhacAmoleBehaviour* driver = o.FindComponent<WhacAmoleBehaviour>();
    if (!driver) {
        report.Fail("", "needs a Kestro.BaseGames.WhacAmole.WhacAmoleBehaviour on its own object");
    } else {
        // The driver's templates are known here when it is listed before the manager.
        const auto& templates = driver->EnemiesTemplates();
        for (size_t i = 0; i < templates.size(); ++i) {
            if (templates[i] && !RootCarries(*templates[i], "Tarvelo.Valvebash.Huachicolero")) {
                report.Fail("", "the driver's template \"" + templates[i]->name +
                                    "\" has no Tarvelo.Valvebash.Huachicolero on its root; only thieves can be hit");
            }
        }
    }
    if (!o.FindComponent<BreachPool>()) report.Fail("", "needs a Tarvelo.Valvebash.BreachPool on its own object");
}

void ValvebashGameplay::OnCreate() {
    Kestro::GameManager::OnCreate();
    breachPool = engine::Ref<BreachPool>(FindComponent<BreachPool>());
    whacamole = engine::Ref<WhacAmoleBehaviour>(FindComponent<WhacAmoleBehaviour>());
    logLine.reserve(96);
}

// Holds the subscribe and unsubscribe lists in one place so they cannot drift apart. Unsubscribing
// works because Bind with the same method and object yields a delegate equal to the subscribed
// one.
void ValvebashGameplay::Subscribe(bool on) {
    using H = Huachicolero;
    using B = Breach;
    using C = Tarvelo::Common::Counter;
    using S = Kestro::StandardInput;
    auto toggle = [on](auto& event, auto handler) {
        if (on) event.Subscribe(handler);
        else event.Unsubscribe(handler);
    };
    toggle(H::OnHuachiGotDefeated, H::GotDefeated::Bind<&ValvebashGameplay::OnHuachiGotDefeated>(this));
    toggle(S::onSpaceTouch, Kestro::SpaceTouch::Bind<&ValvebashGameplay::TouchingSomething>(this));
    toggle(S::onEndedTouch, Kestro::TouchAction::Bind<&ValvebashGameplay::EndingTouch>(this));
    toggle(B::OnStartLeak, B::StatusEvent::Bind<&ValvebashGameplay::AddBreach>(this));
    toggle(B::OnLeakFixed, B::StatusEvent::Bind<&ValvebashGameplay::RemoveBreach>(this));
    toggle(H::OnTubeBroken, H::BreakTubeEvent::Bind<&ValvebashGameplay::InstantiateHuachicolSource>(this));
    toggle(H::OnHuachicoleroDisabled,
           H::HuachicoletoDisabled::Bind<&ValvebashGameplay::CheckForInstantHuachicoleroRelease>(this));
    // The end of the countdown starts play here, while automaticStart starts it directly in
    // OnFirstFrame.
    toggle(C::OnCounterEnded, C::EndCounter::Bind<&ValvebashGameplay::StartGame>(this));
}

void ValvebashGameplay::OnEnable() {
    Kestro::GameManager::OnEnable();
    Subscribe(true);
    if (Kestro::Sound::SoundManager* s = LiveSound()) s->OnPlayAmbient(SoundEnumAmbient::Forest2);
}

void ValvebashGameplay::OnDisable() {
    // Taken off first, so events raised while the rest of the scene shuts down no longer reach
    // this object.
    Subscribe(false);
    if (Kestro::Sound::SoundManager* s = LiveSound()) s->StopLoopShoot(Kestro::Sound::SoundType::Music);
    Kestro::GameManager::OnDisable();
}

void ValvebashGameplay::OnFirstFrame() {
    if (automaticStart) StartGame();
    if (engine::Animation* a = counter ? counter->Anim() : nullptr) a->SetTrigger("start");
    // One pass of the piece (over two minutes) outlasts a game; the disable step stops it.
    if (Kestro::Sound::SoundManager* s = LiveSound()) s->OnPlayOneShootMusic(SoundEnumMusic::Rich_music);
    Kestro::GameManager::OnFirstFrame();
    if (Tarvelo::Common::HUD* h = hud.get()) h->StartTutorial();
    // Sized like the labels, so one kind index serves both the tally and its text.
    enemiesDefeated.assign(enemyCountText.size(), 0);
    FillPoolsAhead();
}

// Makes pooled copies before they are needed, so that no copy has to be built in the middle of
// play. All copies of a pool are held switched on until the last is taken, then switched off
// together.
void ValvebashGameplay::FillPoolsAhead() {
    using Kestro::Utilities::Spawning::Pool;
    std::vector<engine::Object*> taken;
    auto fill = [&taken](Pool& pool, int32_t copies) {
        // Taking a copy switches it on, so the next take makes or finds another.
        taken.clear();
        for (int32_t i = 0; i < copies; ++i) {
            engine::Object* o = nullptr;
            try {
                o = pool.GetObject();
            } catch (const Kestro::Utilities::Spawning::Exceptions::PoolExhaustedException&) {
                break;  // a pool that may not grow keeps what it has
            }
            // A null or an object already taken means the pool has nothing new to give; going on
            // would only list the same copy twice.
            if (!o || std::find(taken.begin(), taken.end(), o) != taken.end()) break;
            o->Switch(true);
            taken.push_back(o);
        }
        // A tick of its default state binds the controller's curves once; later enables reuse them.
        for (engine::Object* o : taken) {
            if (engine::Animation* a = o->FindComponent<engine::Animation>()) a->Step(1e-4f);
            // Switching a thief off directly, not through DisableSceneObject, raises no event, so
            // this warm-up does not trigger a release.
            o->Switch(false);
        }
    };
    if (WhacAmoleBehaviour* driver = whacamole.get()) {
        // A spot holds one thief, so a copy per spot covers the case where all of them show the
        // same kind.
        const int32_t spots = static_cast<int32_t>(driver->spots.size());
        for (const auto& pool : driver->EnemiesPools()) {
            if (Pool* p = pool.get()) fill(*p, spots);
        }
    }
    if (BreachPool* pool = breachPool.get()) fill(*pool, pool->initialObjects);
}

void ValvebashGameplay::OnUpdate() {
    Kestro::GameManager::OnUpdate();
    // The drain: only while a breach is open; the timer keeps its partial value otherwise.
    if (!(cumulativeMultiplier > 0.0f)) return;
    // A tick comes at most once a frame, and the time beyond the interval is dropped at the reset
    // below. With an interval of 0.25 s and frames of 0.1 s, ticks fall every 0.3 s.
    reductionFreqCounter += engine::Time::DeltaTime();
    if (reductionFreqCounter < reductionFrequence) return;
    Kestro::Tools::Bar* fuel = bar.get();
    // The open breaches' multipliers are taken off as a share of the bar: with 0.05 and 0.1 open,
    // a tick takes 0.15, and a bar at 1 is empty at the seventh tick.
    if (fuel) fuel->SetFillAmount(fuel->FillAmount() - cumulativeMultiplier);
    WhacAmoleBehaviour* driver = whacamole.get();
    if (!gameOver && fuel && fuel->FillAmount() <= 0.0f && driver && driver->Status() == WhacAmoleStatus::Playing) {
        // Once: later ticks find the game over and the panel shown.
        gameOver = true;
        // Stored before the result text is built, because SecondsFuelLasted uses it as the end of
        // play.
        gameOverAt = engine::Time::GameTime();
        driver->GameOver();
        if (Tarvelo::Common::HUD* h = hud.get()) {
            const int32_t beaten = ThievesBeaten();
            h->SetResult(beaten, "Thieves beaten: " + std::to_string(beaten) + "\nFuel lasted: " +
                                     std::to_string(SecondsFuelLasted()) + " s");
            h->ShowGameOver();
        }
    }
    reductionFreqCounter = 0.0f;
}

void ValvebashGameplay::TouchingSomething(engine::Object* _go) {
    if (!_go) return;
    // A touch that begins means the finger of an earlier hold is gone, even when its end was not
    // seen (it ended beside a second finger): that hold stops here, the touched breach starts anew.
    if (Breach* held = currentlyHoldingBreach.get()) held->StopHolding();
    if (_go->CompareTag("Enemy")) {
        Huachicolero* thief = _go->FindComponent<Huachicolero>();
        if (!thief) {
            engine::Log::Error(_go->Path() + ": tagged \"Enemy\" without a Tarvelo.Valvebash.Huachicolero; the touch hits nothing");
            return;
        }
        // A thief already defeated still takes the hit, so the shake and the punch sound follow
        // for it too.
        thief->GetHitted();
        if (Kestro::Tools::ShakeCamera* shake = cameraShake.get()) shake->Shake();
        PlaySFX(SoundEnumSFX::RealisticPunch);
    } else if (_go->CompareTag("Breach")) {
        Breach* breach = _go->FindComponent<Breach>();
        if (!breach) {
            engine::Log::Error(_go->Path() + ": tagged \"Breach\" without a Tarvelo.Valvebash.Breach; the touch repairs nothing");
            return;
        }
        // A tap counts at once, while a hold needs the breach remembered, since the event for the
        // end of a touch does not say which object it was on.
        if (breach->RepairMode() == BreachRepairMode::Touch) {
            breach->GetHitted();
        } else {
            currentlyHoldingBreach = engine::Ref<Breach>(breach);
            breach->StartHolding();
        }
    }
}

void ValvebashGameplay::EndingTouch() {
    // The reference is kept after the stop, so the next touch calls StopHolding on the same breach
    // again; that method has to bear repeated calls.
    if (Breach* b = currentlyHoldingBreach.get()) b->StopHolding();
}

void ValvebashGameplay::AddBreach(float _leakMultiplier) {
    // Counted beside the sum because the integer tells exactly when the last breach is closed,
    // which the float sum cannot.
    ++openBreaches;
    cumulativeMultiplier += _leakMultiplier;
}

// Expects the multiplier that AddBreach received for the same breach. A small remainder above 0
// would keep OnUpdate draining with no breach open, hence the reset at a count of 0.
void ValvebashGameplay::RemoveBreach(float _leakMultiplier) {
    cumulativeMultiplier -= _leakMultiplier;
    if (openBreaches > 0) --openBreaches;
    // Float sums do not come back to 0 on their own (0.05 + 0.1 - 0.05 - 0.1 is not 0 in 32 bits).
    if (openBreaches == 0) cumulativeMultiplier = 0.0f;
}

void ValvebashGameplay::InstantiateHuachicolSource(Spot& _spot) {
    engine::Object* o = nullptr;
    if (BreachPool* pool = breachPool.get()) {
        try {
            o = pool->GetObject();
        } catch (const Kestro::Utilities::Spawning::Exceptions::PoolExhaustedException& e) {
            // An exhausted pool is an ordinary case: the break goes on without a breach, and the
            // stain and splash still follow.
            engine::Log::Write(std::string("Valvebash: no free breach in the pool (") + e.what() +
                               "); this pipe break opens none");
        }
    }
    if (o) {
        o->Switch(true);
        if (Breach* b = o->FindComponent<Breach>()) {
            b->Activate(_spot);
        } else {
            engine::Log::Error(o->Path() + ": a breach copy without a Tarvelo.Valvebash.Breach");
            // A copy left switched on would count as taken and be lost to later breaks.
            o->Switch(false);
        }
    }
    StartRoutine(InstanceMancha());
}

engine::Routine ValvebashGameplay::InstanceMancha() {
    // The stain waits 0.2 s behind the break. The splash sounds even when the stain refuses to
    // start because one is still spreading.
    co_await engine::Wait(kStainDelay);
    if (ManchaBehaviour* m = mancha.get()) m->StartManchaCorruotine();
    PlaySFX(SoundEnumSFX::Splash);
}

// Runs when a thief's object has been switched off, so the driver can already reuse both the spot
// and the copy.
void ValvebashGameplay::CheckForInstantHuachicoleroRelease() {
    if (WhacAmoleBehaviour* driver = whacamole.get()) {
        driver->InstantInstanceEnemy();
        driver->CheckForWaveUpdate();
    }
}

void ValvebashGameplay::StartGame() {
    if (WhacAmoleBehaviour* driver = whacamole.get()) driver->StartGame();
    // A negative value means play has not begun. Later calls keep the first time, so a countdown
    // that ends after an automatic start does not shorten the result.
    if (playStartedAt < 0.0) playStartedAt = engine::Time::GameTime();
}

int32_t ValvebashGameplay::ThievesBeaten() const {
    int32_t sum = 0;
    for (int32_t n : enemiesDefeated) sum += n;
    return sum;
}

int32_t ValvebashGameplay::SecondsFuelLasted() const {
    if (playStartedAt < 0.0) return 0;
    // While the game runs the end is the present moment, so the value grows until gameOverAt is
    // set. The cast drops the fraction: 12.9 s gives 12.
    const double end = gameOverAt >= 0.0 ? gameOverAt : engine::Time::GameTime();
    return static_cast<int32_t>(end - playStartedAt);
}

void ValvebashGameplay::OnHuachiGotDefeated(const std::string& name) {
    // One string is reused for each line, with room reserved in OnCreate, so a defeat in play
    // seldom needs an allocation.
    logLine.assign("name: ");
    logLine.append(name);
    engine::Log::Write(logLine);
    const int kind = KindIndex(name);
    // A name of no known kind is logged but not counted, so it is also absent from ThievesBeaten.
    if (kind < 0) return;
    const size_t i = static_cast<size_t>(kind);
    if (i >= enemiesDefeated.size()) return;
    enemiesDefeated[i] += 1;
    if (i < enemyCountText.size()) {
        if (engine::Text* label = enemyCountText[i].get()) label->SetInt(enemiesDefeated[i]);
    }
}

void ValvebashGameplay::Restart() {
    // A restart from the pause menu must not start the new scene frozen.
    if (engine::Time::TimeScale() == 0.0f) {
        const Tarvelo::Common::HUD* h = hud.get();
        // Takes the scale the HUD holds when it is above 0, and 1 otherwise, so the time scale
        // cannot stay at 0.
        engine::Time::SetTimeScale(h && h->myTimeScale > 0.0f ? h->myTimeScale : 1.0f);
    }
    engine::World& world = engine::World::Current();
    // Loading the active scene again resets the game by building new objects, so the counters here
    // need no reset of their own.
    world.LoadScene(world.ActiveSceneName());
}

ENGINE_REGISTER_COMPONENT(ValvebashGameplay, "Tarvelo.Valvebash.ValvebashGameplay");

}  // namespace Tarvelo::Valvebash
