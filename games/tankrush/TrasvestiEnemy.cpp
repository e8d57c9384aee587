/*
 * Plays a flight, an impact and a slide as one timed routine driven by lerpPosition. An
 * EnemyRenderer event, subscribed while the component is enabled, calls StartTrasvestiMovement,
 * which resets the run's state, picks the figure through SetSprite and starts the routine. The
 * flight moves and scales the component's own object, while the slide moves only the chosen entry
 * of mySprites. numberOfEnemy carries that choice from SetSprite to the routine by way of Figure.
 */
#include "games/tankrush/TrasvestiEnemy.h"

#include <algorithm>
#include <string>

#include "engine/core/Object.h"
#include "framework/sound/SoundManager.h"
#include "games/tankrush/EnemyRenderer.h"

namespace Tarvelo::Tankrush {

namespace {

constexpr double kStepWait = 0.015;
constexpr double kImpactGap = 0.03;
// Taken off deltaposition after the flight: a step of 0.1 becomes 0.04.
constexpr float kSlideSlowdown = 0.06f;
constexpr size_t kSprites = 5;

void PlaySFX(SoundEnumSFX sound) {
    Kestro::Sound::SoundManager* s = Kestro::Sound::SoundManager::Instance;
    if (s && !s->IsDestroyed()) s->OnPlayOneShootSFX(sound);
}

float Clamp01(float t) { return std::clamp(t, 0.0f, 1.0f); }

// An unset reference gives a default Vec3 rather than a null dereference.
engine::Vec3 PositionOf(const engine::Ref<engine::Object>& o) { return o ? o->Position() : engine::Vec3{}; }

}  // namespace

void TrasvestiEnemy::Describe(engine::TypeBuilder<TrasvestiEnemy>& b) {
    b.Field("finalPosition", &TrasvestiEnemy::finalPosition);
    b.Field("startPosition", &TrasvestiEnemy::startPosition).Required();
    b.Field("deltaposition", &TrasvestiEnemy::deltaposition);
    b.Field("finalScale", &TrasvestiEnemy::finalScale);
    b.Field("mySprites", &TrasvestiEnemy::mySprites);
    b.Validate(&TrasvestiEnemy::Check);
}

void TrasvestiEnemy::Check(const TrasvestiEnemy& t, engine::ValidationReport& report) {
    // Written as a negation so that NaN is refused as well; at exactly 0.06 the slide's step would
    // be 0.
    if (!(t.deltaposition > kSlideSlowdown)) {
        report.Fail("deltaposition", "must be above 0.06, the slide's slowdown, or the slide never ends (found " +
                                         std::to_string(t.deltaposition) + ")");
    }
    if (t.finalPosition.size() != 2) {
        report.Fail("finalPosition", "needs 2 entries (end of the flight, end of the slide); found " +
                                         std::to_string(t.finalPosition.size()));
    }
    if (t.mySprites.size() != kSprites) {
        report.Fail("mySprites", "needs 5 entries (impact, Car, unused, Pickup, Motorcycle); found " +
                                     std::to_string(t.mySprites.size()));
    }
    for (const auto* list : {&t.finalPosition, &t.mySprites}) {
        for (size_t i = 0; i < list->size(); ++i) {
            if (!(*list)[i]) report.Fail(list == &t.mySprites ? "mySprites" : "finalPosition", "item " + std::to_string(i) + " is not set");
        }
    }
}

void TrasvestiEnemy::OnEnable() {
    EnemyRenderer::sendPositionAndTypeForTrasvesti.Subscribe(
        EnemyRenderer::EnemyRenererEvent::Bind<&TrasvestiEnemy::StartTrasvestiMovement>(this));
}

void TrasvestiEnemy::OnDisable() {
    // The delegate must name the same method and object as in OnEnable to match that subscription.
    EnemyRenderer::sendPositionAndTypeForTrasvesti.Unsubscribe(
        EnemyRenderer::EnemyRenererEvent::Bind<&TrasvestiEnemy::StartTrasvestiMovement>(this));
}

void TrasvestiEnemy::OnFirstFrame() {
    // A run may start before the first frame; resetting here would hide its figure and send it
    // back to progress 0.
    if (isActive) return;
    lerpPosition = 0.0f;
    engine::Object& self = GetObject();
    self.SetPosition(PositionOf(startPosition));
    startScale = self.LocalScale();
    for (size_t i = 0; i < mySprites.size(); ++i) Show(i, false);
    if (!mySprites.empty() && mySprites[0]) mySprites[0]->SetLocalPosition({});
}

void TrasvestiEnemy::Show(size_t index, bool shown) {
    if (index < mySprites.size() && mySprites[index]) mySprites[index]->Switch(shown);
}

engine::Object* TrasvestiEnemy::Figure() const {
    if (numberOfEnemy < 0 || static_cast<size_t>(numberOfEnemy) >= mySprites.size()) return nullptr;
    return mySprites[static_cast<size_t>(numberOfEnemy)].get();
}

void TrasvestiEnemy::StartTrasvestiMovement(engine::Vec3 position, EnemyType* type) {
    // One run at a time: the one under way stops (stopping an ended run is harmless) and its
    // impact sounds are owed again, so two runs never share the progress or the impact.
    StopRoutine(run);
    isSoundActive = false;
    lerpPosition = 0.0f;
    isActive = true;
    engine::Object& self = GetObject();
    // Holds only until the routine's first step, which puts the object on the line from
    // startPosition.
    self.SetPosition(position);
    startScale = self.LocalScale();
    Show(0, false);
    SetSprite(type);
    run = StartRoutine(TrasvestiEnemyCorroutine());
}

void TrasvestiEnemy::SetSprite(EnemyType* type) {
    for (size_t i = 1; i < kSprites && i < mySprites.size(); ++i) {
        Show(i, false);
        // The slide moves the figure itself, so its local offset is cleared before the next
        // flight.
        if (mySprites[i]) mySprites[i]->SetLocalPosition({});
    }
    const std::string_view name = type ? std::string_view(type->AssetName()) : std::string_view();
    if (name == "Motorcycle") numberOfEnemy = 4;
    else if (name == "Car") numberOfEnemy = 1;
    else if (name == "Pickup") numberOfEnemy = 3;
    // Another name keeps the last figure; before any known one there is none to show.
    if (engine::Object* f = Figure()) f->Switch(true);
}

engine::Routine TrasvestiEnemy::TrasvestiEnemyCorroutine() {
    engine::Object& self = GetObject();
    co_await engine::Wait(kStepWait);
    for (;;) {
        // With deltaposition 0.25 the flight steps through 0.25, 0.5, 0.75 and 1; as 1 still
        // passes, one more step reaches 1.25, clamped to 1 for the position and scale.
        if (lerpPosition <= 1.0f) {
            lerpPosition += deltaposition;
            const float t = Clamp01(lerpPosition);
            self.SetPosition(engine::Vec3::Lerp(PositionOf(startPosition), PositionOf(finalPosition.empty() ? engine::Ref<engine::Object>() : finalPosition[0]), t));
            self.SetLocalScale(engine::Vec3::Lerp(startScale, finalScale, t));
        } else {
            // Entered only on the run's first pass beyond 1; the impact picture waits for the gap
            // between the two sounds as well.
            if (!isSoundActive) {
                PlaySFX(SoundEnumSFX::VoiceMaleHurt);
                co_await engine::Wait(kImpactGap);
                PlaySFX(SoundEnumSFX::GlassCrash);
                isSoundActive = true;
            }
            lerpPosition += deltaposition - kSlideSlowdown;
            Show(0, true);
            if (engine::Object* f = Figure(); f && finalPosition.size() >= 2) {
                // Below 2 the clamp gives 0 and the figure stays at finalPosition[0]. Continuing
                // from 1.25 with a step of 0.19, progress reaches 2.01 after four passes, where
                // the slide begins, and 3.15 after ten, clamped to the end point.
                f->SetPosition(engine::Vec3::Lerp(PositionOf(finalPosition[0]), PositionOf(finalPosition[1]), Clamp01(lerpPosition - 2.0f)));
            }
        }
        if (lerpPosition >= 3.0f) {
            if (engine::Object* f = Figure()) f->Switch(false);
            Show(0, false);
            isActive = false;
            isSoundActive = false;
            co_return;
        }
        co_await engine::Wait(kStepWait);
    }
}

ENGINE_REGISTER_COMPONENT(TrasvestiEnemy, "Tarvelo.Tankrush.TrasvestiEnemy");

}  // namespace Tarvelo::Tankrush
