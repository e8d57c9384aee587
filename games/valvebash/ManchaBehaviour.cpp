/*
 * Shows one stain at a time by growing a shader radius from a routine. StartManchaCorruotine picks
 * place and size, shows the sprite and starts ManchaCorroutine, which hides it again at full
 * radius. The flag isActive guards the whole span, so each way out, the routine's end or
 * OnDisable, must clear it or no later stain could start.
 */
#include "games/valvebash/ManchaBehaviour.h"

#include "engine/core/Object.h"
#include "engine/data/Log.h"
#include "engine/math/Random.h"
#include "engine/render/Sprite.h"

namespace Tarvelo::Valvebash {

namespace {
constexpr float kMinX = -2.8f;
constexpr float kMaxX = 2.8f;
constexpr float kMinY = -5.5f;
constexpr float kMaxY = 2.0f;
constexpr float kMinScale = 0.3f;
constexpr float kMaxScale = 1.0f;
constexpr float kFullRadious = 2.0f;
constexpr float kRadiousStep = 0.025f;
constexpr double kStepWait = 0.01;
}  // namespace

void ManchaBehaviour::Describe(engine::TypeBuilder<ManchaBehaviour>& b) {
    b.Field("mySprite", &ManchaBehaviour::mySprite).Required();
    b.Field("radious", &ManchaBehaviour::radious);
    b.Operation("StartManchaCorruotine", &ManchaBehaviour::StartManchaCorruotine);
}

void ManchaBehaviour::OnFirstFrame() {
    Component::OnFirstFrame();
    // The stain's own material copy is made now, not at the first break.
    if (engine::Sprite* s = mySprite.get()) s->GetMaterial();
    Hide();
    isActive = false;
}

void ManchaBehaviour::OnDisable() {
    // Its routine ends with the object; the next break starts a new stain.
    Component::OnDisable();
    // The stopped routine can no longer reach its own last lines, so the same cleanup is done
    // here.
    if (isActive) {
        radious = 0.0f;
        Hide();
        isActive = false;
    }
}

void ManchaBehaviour::Hide() {
    if (engine::Sprite* s = mySprite.get()) s->SetEnabled(false);
}

void ManchaBehaviour::SetRadious(float r) {
    radious = r;
    if (engine::Sprite* s = mySprite.get()) s->GetMaterial().SetFloat("_Radious", r);
}

void ManchaBehaviour::StartManchaCorruotine() {
    if (isActive) return;
    // Tested before isActive is set: a refused start must leave the flag clear for the next break.
    if (!GetObject().IsOn()) {
        engine::Log::Error(GetObject().Path() + ": the stain's object is off; no stain spreads");
        return;
    }
    isActive = true;
    const float x = engine::Random::Range(kMinX, kMaxX);
    const float y = engine::Random::Range(kMinY, kMaxY);
    GetObject().SetPosition({x, y, 0.0f});
    const float s = engine::Random::Range(kMinScale, kMaxScale);
    GetObject().SetLocalScale({s, s, 1.0f});
    if (engine::Sprite* sprite = mySprite.get()) sprite->SetEnabled(true);
    // The routine's end resets only the field, so the material still holds the last full radius
    // until this call.
    SetRadious(0.0f);
    StartRoutine(ManchaCorroutine());
}

engine::Routine ManchaBehaviour::ManchaCorroutine() {
    // From 0 to 2 in steps of 0.025 takes about 80 rounds, so at least about 0.8 s; longer when
    // frames are longer than the wait.
    while (radious < kFullRadious) {
        co_await engine::Wait(kStepWait);
        SetRadious(radious + kRadiousStep);
    }
    radious = 0.0f;
    Hide();
    isActive = false;
}

ENGINE_REGISTER_COMPONENT(ManchaBehaviour, "Tarvelo.Valvebash.ManchaBehaviour");

}  // namespace Tarvelo::Valvebash
