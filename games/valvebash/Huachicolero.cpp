/*
 * Runs one thief from its appearance at a spot until its object is switched off, with the
 * animation controller timing the later steps. Activate resets the thief and sets "show"; then
 * either GetHitted counts down into Defeated or Deactivate sets "break". Neither path ends the
 * appearance itself: the animation does so by calling DisableSceneObject, with BreakTube before it
 * when the pipe breaks. Other code learns of these steps through static events shared by all
 * thieves, so a listener must unsubscribe before it goes away.
 */
#include "games/valvebash/Huachicolero.h"

#include "engine/animation/Animation.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"
#include "engine/data/Log.h"
#include "engine/math/Random.h"
#include "engine/render/ParticleSystem.h"
#include "framework/sound/SoundManager.h"
#include "games/valvebash/TouchTargetCheck.h"

namespace Tarvelo::Valvebash {

using Kestro::BaseGames::WhacAmole::WhacAmoleEnemy;

engine::Event<> Huachicolero::OnHuachiGotBeaten;
engine::Event<const std::string&> Huachicolero::OnHuachiGotDefeated;
engine::Event<Huachicolero::Spot&> Huachicolero::OnTubeBroken;
engine::Event<> Huachicolero::OnHuachicoleroDisabled;

namespace {
constexpr float kLaughDelay = 0.3f;
constexpr double kBeatLength = 0.1;
}  // namespace

void Huachicolero::Describe(engine::TypeBuilder<Huachicolero>& b) {
    b.Inherit<WhacAmoleEnemy>();
    b.Field("hitsToDefeat", &Huachicolero::hitsToDefeat);
    b.Field("tubeBreachPosition", &Huachicolero::tubeBreachPosition).Required();
    b.Field("stuntStars", &Huachicolero::stuntStars).Required();
    b.Field("hitDirt", &Huachicolero::hitDirt).Required();
    b.Field("groundParticles", &Huachicolero::groundParticles).Required();
    b.Field("breakTubeParticles", &Huachicolero::breakTubeParticles);
    // The controller's animations reach BreakTube, PlayGroundParticles and DisableSceneObject by
    // these names, so a rename here must be matched in the animation data.
    b.Operation("GetHitted", &Huachicolero::GetHitted);
    b.Operation("StartEvilLaugh", &Huachicolero::StartEvilLaugh);
    b.Operation("BreakTube", &Huachicolero::BreakTube);
    b.Operation("PlayGroundParticles", &Huachicolero::PlayGroundParticles);
    b.Operation("DisableSceneObject", &Huachicolero::DisableSceneObject);
    b.Validate(&Huachicolero::Check);
}

void Huachicolero::Check(const Huachicolero& h, engine::ValidationReport& report) {
    if (h.hitsToDefeat < 1) {
        report.Fail("hitsToDefeat", "must be at least 1 (found " + std::to_string(h.hitsToDefeat) + ")");
    }
    const engine::Object& o = h.GetObject();
    if (!o.FindComponent<engine::Animation>()) {
        report.Fail("", "a thief needs an Animation on its own object (its controller calls BreakTube and "
                        "DisableSceneObject)");
    }
    if (!o.FindComponent<engine::AudioSource>()) {
        report.Fail("", "a thief needs an AudioSource on its own object (its clip is the laugh)");
    }
    TouchTargetCheck::Check(h, "Enemy", "Tarvelo.Valvebash.Huachicolero", report);
}

void Huachicolero::OnCreate() {
    WhacAmoleEnemy::OnCreate();
    anim = engine::Ref<engine::Animation>(FindComponent<engine::Animation>());
    mySoundSource = engine::Ref<engine::AudioSource>(FindComponent<engine::AudioSource>());
}

void Huachicolero::Activate(Spot& _spot) {
    // The object is reused for later appearances, and a flag left set would make Defeated return
    // at once.
    isDefeated = false;
    StartEvilLaugh();
    WhacAmoleEnemy::Activate(_spot);
    hitsCounter = hitsToDefeat;
    if (engine::Animation* a = anim.get()) a->SetTrigger("show");
}

void Huachicolero::GetHitted() {
    hitsCounter -= 1;
    // With 3 hits needed the counter goes 2, 1, 0 and the third tap defeats; further taps go below
    // 0 and call Defeated again, where isDefeated stops them.
    if (hitsCounter <= 0) Defeated();
    const int beat = engine::Random::Range(1, 3);
    // An earlier beat still waiting would set "beat" back to 0 in the middle of the new one.
    if (hitRoutine) StopRoutine(hitRoutine);
    hitRoutine = StartRoutine(TriggerBeatInt(beat));
    OnHuachiGotBeaten.Raise();
}

engine::Routine Huachicolero::TriggerBeatInt(int _i) {
    if (engine::ParticleSystem* p = hitDirt.get()) p->Play();
    if (engine::ParticleSystem* p = stuntStars.get()) p->Play();
    if (engine::Animation* a = anim.get()) a->SetInteger("beat", _i);
    co_await engine::Wait(kBeatLength);
    // The reference is read again after the wait because the animation may have gone in the
    // meantime.
    if (engine::Animation* a = anim.get()) a->SetInteger("beat", 0);
}

void Huachicolero::Defeated() {
    if (isDefeated) return;
    isDefeated = true;
    OnHuachiGotDefeated.Raise(GetObject().Name());
    if (engine::Animation* a = anim.get()) a->SetTrigger("defeated");
}

void Huachicolero::Deactivate() {
    active = false;
    if (engine::Animation* a = anim.get()) a->SetTrigger("break");
}

void Huachicolero::StartEvilLaugh() {
    // Looks the source up again when the reference is still empty, so the laugh does not depend on
    // OnCreate having filled it.
    if (!mySoundSource) mySoundSource = engine::Ref<engine::AudioSource>(FindComponent<engine::AudioSource>());
    if (engine::AudioSource* s = mySoundSource.get()) s->PlayDelayed(kLaughDelay);
}

void Huachicolero::BreakTube() {
    if (Kestro::Sound::SoundManager* sound = Kestro::Sound::SoundManager::Instance) {
        sound->OnPlayOneShootSFX(SoundEnumSFX::golpeTierra);
    }
    engine::Log::Write("BreakTube");
    // The event passes the spot by reference, so an empty one must be caught first; the particles
    // play either way.
    if (Spot* s = spot.get()) {
        OnTubeBroken.Raise(*s);
    } else {
        engine::Log::Error(GetObject().Path() + ": BreakTube without a spot; no breach opens");
    }
    if (engine::ParticleSystem* p = breakTubeParticles.get()) p->Play();
}

void Huachicolero::PlayGroundParticles() {
    if (engine::ParticleSystem* p = groundParticles.get()) p->Play();
}

void Huachicolero::DisableSceneObject() {
    // A spot that has since been given to another thief is that thief's to free.
    if (Spot* s = spot.get()) {
        if (s->Enemy() == this || !s->Enemy()) s->Release();
    }
    // The spot is freed and the object is off before the event goes out, because the manager
    // answers it by asking for a new thief at once.
    GetObject().Switch(false);
    OnHuachicoleroDisabled.Raise();
}

ENGINE_REGISTER_COMPONENT(Huachicolero, "Tarvelo.Valvebash.Huachicolero");

}  // namespace Tarvelo::Valvebash
