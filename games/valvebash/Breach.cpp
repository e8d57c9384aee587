/*
 * Runs one leak from opening to repair. Activate places the breach, clears the repair state and
 * raises OnStartLeak; taps through GetHitted or a hold through the Holding routine then build up
 * progress until Fixed is called, which raises OnLeakFixed and switches the object off. The open
 * flag ties these together: it pairs the two events and turns away taps, holds and repeated
 * closing outside a leak. Check compares the controller's parameters with the names that the taps
 * build at run time.
 */
#include "games/valvebash/Breach.h"

#include <cstdio>
#include <string>
#include <string_view>

#include "engine/animation/Animation.h"
#include "engine/core/Object.h"
#include "engine/data/Trace.h"
#include "engine/math/Quat.h"
#include "engine/render/ParticleSystem.h"
#include "engine/time/Time.h"
#include "engine/ui/Image.h"
#include "framework/sound/SoundManager.h"
#include "games/valvebash/Huachicolero.h"
#include "games/valvebash/TouchTargetCheck.h"

namespace Tarvelo::Valvebash {

// Static, so one subscription hears each breach. Start and end pass the same leakMultiplier as
// long as it does not change while open, so a listener's sum returns to its earlier value.
engine::Event<float> Breach::OnStartLeak;
engine::Event<float> Breach::OnLeakFixed;

namespace {

// "touched" followed by the number in decimal, in a caller's buffer (no allocation per tap).
std::string_view TouchedTrigger(int32_t n, char (&buffer)[32]) {
    // The longest int32_t needs 7 letters, 11 characters and the terminator, 19 in all, so 32 is
    // enough. The view points into the caller's buffer and must not outlive it.
    const int len = std::snprintf(buffer, sizeof buffer, "touched%d", static_cast<int>(n));
    return std::string_view(buffer, len > 0 ? static_cast<size_t>(len) : 0);
}

// The note of a repair tap by the new count.
SoundEnumSFX NoteFor(int32_t count) {
    switch (count) {
        case 2: return SoundEnumSFX::TonoMarimba2;
        case 3: return SoundEnumSFX::TonoMarimba3;
        case 4: return SoundEnumSFX::TonoMarimba4;
        case 5: return SoundEnumSFX::TonoMarimba5;
        // The first tap, and counts above 5.
        default: return SoundEnumSFX::TonoMarimba1;
    }
}

void PlaySFX(SoundEnumSFX sound) {
    if (Kestro::Sound::SoundManager* s = Kestro::Sound::SoundManager::Instance) s->OnPlayOneShootSFX(sound);
}

}  // namespace

void Breach::Describe(engine::TypeBuilder<Breach>& b) {
    b.Field("repairMode", &Breach::repairMode);
    b.Field("splash", &Breach::splash).Required();
    b.Field("stones", &Breach::stones).Required();
    b.Field("fullRepairImage", &Breach::fullRepairImage).Required();
    b.Field("emptyRepairImage", &Breach::emptyRepairImage).Required();
    b.Field("hitsToBeRepaired", &Breach::hitsToBeRepaired);
    b.Field("leakMultiplier", &Breach::leakMultiplier);
    b.Field("holdDuration", &Breach::holdDuration);
    b.Operation("GetHitted", &Breach::GetHitted);
    b.Operation("Fixed", &Breach::Fixed);
    b.Operation("StartHolding", &Breach::StartHolding);
    b.Operation("StopHolding", &Breach::StopHolding);
    b.Validate(&Breach::Check);
}

void Breach::Check(const Breach& b, engine::ValidationReport& report) {
    if (b.hitsToBeRepaired < 1) {
        report.Fail("hitsToBeRepaired", "must be at least 1 (found " + std::to_string(b.hitsToBeRepaired) + ")");
    }
    if (b.leakMultiplier < 0.0f) report.Fail("leakMultiplier", "must not be below 0 (a leak drains the bar)");
    // The negation also refuses NaN; Holding divides by this value.
    if (b.repairMode == BreachRepairMode::Hold && !(b.holdDuration > 0.0f)) {
        report.Fail("holdDuration", "a Hold breach needs a hold above 0 s");
    }
    const engine::Object& o = b.GetObject();
    const engine::Animation* a = o.FindComponent<engine::Animation>();
    if (!a) {
        report.Fail("", "a breach needs an Animation on its own object (bool \"active\", triggers \"touched0\" on)");
    } else if (const engine::AnimationController* c = a->controller.get()) {
        // The controller is known here when the Animation is listed before the breach.
        using Type = engine::AnimationController::ParameterType;
        // A parameter of the right name but another type counts as missing.
        auto has = [c](std::string_view name, Type type) {
            const int i = c->FindParameter(name);
            return i >= 0 && c->Parameters()[static_cast<size_t>(i)].type == type;
        };
        if (!has("active", Type::Bool)) report.Fail("", c->File() + " has no bool \"active\"");
        if (b.repairMode == BreachRepairMode::Touch) {
            char buffer[32];
            // Taps are numbered from 0: 3 hits need touched0, touched1 and touched2. The first gap
            // ends the loop, so one failure is reported.
            for (int32_t n = 0; n < b.hitsToBeRepaired; ++n) {
                const std::string_view name = TouchedTrigger(n, buffer);
                if (!has(name, Type::Trigger)) {
                    report.Fail("hitsToBeRepaired", std::to_string(b.hitsToBeRepaired) + " taps need the triggers touched0 to touched" +
                                                        std::to_string(b.hitsToBeRepaired - 1) + "; " + c->File() +
                                                        " has no trigger \"" + std::string(name) + "\"");
                    break;
                }
            }
        }
    }
    TouchTargetCheck::Check(b, "Breach", "Tarvelo.Valvebash.Breach", report);
}

void Breach::OnCreate() {
    Component::OnCreate();
    anim = engine::Ref<engine::Animation>(FindComponent<engine::Animation>());
    ShowRepairImages(false);
}

void Breach::ShowRepairImages(bool show) {
    // Their objects go off, so the interface skips them entirely while no repair is shown.
    if (engine::Image* i = fullRepairImage.get()) i->GetObject().Switch(show);
    if (engine::Image* i = emptyRepairImage.get()) i->GetObject().Switch(show);
}

void Breach::SetRepairFill(float amount) {
    if (engine::Image* i = fullRepairImage.get()) i->SetFillAmount(amount);
}

void Breach::Activate(Spot& _spot) {
    spot = engine::Ref<Spot>(&_spot);
    // The thief on the spot is the one that broke the pipe; its breach point places the breach.
    thief = engine::Ref<Huachicolero>(dynamic_cast<Huachicolero*>(_spot.Enemy()));
    engine::Vec3 where = _spot.GetObject().Position();
    if (Huachicolero* h = thief.get()) {
        where = h->TubeBreachPosition() ? h->TubeBreachPosition()->Position() : h->GetObject().Position();
    }
    GetObject().SetPosition(where);
    GetObject().SetRotation(engine::Quat{});
    if (engine::Animation* a = anim.get()) a->SetBool("active", true);
    if (engine::ParticleSystem* p = splash.get()) p->Play();
    if (engine::ParticleSystem* p = stones.get()) p->Play();
    // A reused breach still carries the tap count of its last repair, so both measures start over
    // here.
    repairmentProgress = 0.0f;
    hitsCounter = 0;
    SetRepairFill(0.0f);
    // A breach already open does not leak twice.
    if (open) return;
    // Set before the event, so a listener that asks IsOpen gets true.
    open = true;
    OnStartLeak.Raise(leakMultiplier);
}

void Breach::GetHitted() {
    if (!open || repairMode != BreachRepairMode::Touch) return;
    char buffer[32];
    // Uses the count before this tap: the first tap fires touched0, then the count becomes 1 and
    // picks the first marimba note.
    if (engine::Animation* a = anim.get()) a->SetTrigger(TouchedTrigger(hitsCounter, buffer));
    hitsCounter += 1;
    PlaySFX(NoteFor(hitsCounter));
    PlaySFX(SoundEnumSFX::Ground);
    if (hitsCounter == 1) ShowRepairImages(true);
    // The casts keep the fraction: 1 of 3 taps fills a third, where integer division would give 0.
    SetRepairFill(static_cast<float>(hitsCounter) / static_cast<float>(hitsToBeRepaired));
    if (hitsCounter >= hitsToBeRepaired) {
        Fixed();
        ShowRepairImages(false);
    }
}

engine::Routine Breach::Holding() {
    if (!open) co_return;
    ShowRepairImages(true);
    // Progress survives a stopped hold, so a new one resumes there. With holdDuration 1.5 and
    // frames of 0.5 s the bar shows 0, 0.33 and 0.67; the third addition reaches 1.5 and the loop
    // ends on the next frame.
    while (repairmentProgress < holdDuration) {
        SetRepairFill(repairmentProgress / holdDuration);
        repairmentProgress += engine::Time::DeltaTime();
        co_await engine::NextFrame();
    }
    ShowRepairImages(false);
    Fixed();
    repairmentProgress = 0.0f;
}

void Breach::StartHolding() {
    // One hold at a time: a stale one would go on repairing after its finger lifted.
    StopHolding();
    holdRoutine = StartRoutine(Holding());
}

void Breach::StopHolding() {
    if (holdRoutine) StopRoutine(holdRoutine);
    holdRoutine = {};
}

void Breach::Fixed() {
    if (!open) return;
    // Cleared before anything else, so a call to Fixed from an OnLeakFixed listener returns at
    // once and the event is not raised twice.
    open = false;
    if (engine::Animation* a = anim.get()) a->SetBool("active", false);
    // Only the thief that broke the pipe here may free the spot; a later thief keeps its own.
    if (Spot* s = spot.get()) {
        Huachicolero* holder = dynamic_cast<Huachicolero*>(s->Enemy());
        // The null test matters: with no thief at opening and none now, both pointers are null and
        // would compare equal, releasing the spot although no thief of this breach holds it.
        if (holder && holder == thief.get()) s->Release();
    }
    if (engine::Trace::Enabled()) engine::Trace::Write("repair", GetObject().Name());
    OnLeakFixed.Raise(leakMultiplier);
    // Last, so listeners of OnLeakFixed are called before the object goes off.
    GetObject().Switch(false);
}

ENGINE_REGISTER_COMPONENT(Breach, "Tarvelo.Valvebash.Breach");

}  // namespace Tarvelo::Valvebash
