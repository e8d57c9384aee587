/*
 * Keeps the audio system's mute state, the stored setting and the switch's picture in step. The
 * audio system holds the state: Toggle inverts what it reports, and enabled switches redraw
 * through its onMuted event. ApplySaved loads the stored choice and then subscribes Remember to
 * the same event, so later changes are stored too.
 */
#include "shell/SoundSwitch.h"

#include "engine/audio/AudioSystem.h"
#include "engine/data/Settings.h"
#include "engine/data/Log.h"
#include "engine/events/Delegate.h"

namespace Tarvelo::Common {

ENGINE_REGISTER_COMPONENT(SoundSwitch, "Tarvelo.Common.SoundSwitch");

void SoundSwitch::Describe(engine::TypeBuilder<SoundSwitch>& b) {
    b.Field("image", &SoundSwitch::image)
        .Field("onSprite", &SoundSwitch::onSprite)
        .Required()
        .Field("offSprite", &SoundSwitch::offSprite)
        .Required()
        .Operation("Toggle", &SoundSwitch::Toggle)
        .Validate(&SoundSwitch::Check);
}

void SoundSwitch::Check(const SoundSwitch& s, engine::ValidationReport& report) {
    if (!s.image && !s.GetObject().FindComponent<engine::Image>()) {
        report.Fail("image", "unset, and no Image on the switch's own object to show the sound's state");
    }
}

bool SoundSwitch::SoundOn() { return !engine::AudioSystem::Muted(); }

void SoundSwitch::SetSoundOn(bool on) {
    engine::AudioSystem::SetMuted(!on);
    // Stores the choice even if ApplySaved has not subscribed Remember; when both run, the second
    // finds the value unchanged and writes nothing.
    Remember(!on);
}

void SoundSwitch::Toggle() {
    const bool on = !SoundOn();
    engine::Log::Write(on ? "SoundSwitch: sound on" : "SoundSwitch: sound off");
    SetSoundOn(on);
}

void SoundSwitch::Remember(bool muted) {
    // The stored number means sound on, the inverse of the argument: muted gives 0, audible gives
    // 1.
    const int value = muted ? 0 : 1;
    // The key's presence is tested first so that a first choice is written whatever GetInt gives
    // for a missing key.
    if (engine::Settings::HasKey(kStoreKey) && engine::Settings::GetInt(kStoreKey) == value) return;
    engine::Settings::SetInt(kStoreKey, value);
    if (!engine::Settings::Save()) {
        engine::Log::Write("SoundSwitch: cannot save the sound setting to " + engine::Settings::FilePath());
    }
}

void SoundSwitch::ApplySaved() {
    const auto remember = engine::Delegate<void(bool)>::Function(&SoundSwitch::Remember);
    engine::AudioSystem::onMuted.Unsubscribe(remember);  // once, however often it is called
    // Applied while Remember is unsubscribed, so loading the setting does not write it back.
    // Without a stored key the default 1 leaves the sound on.
    engine::AudioSystem::SetMuted(engine::Settings::GetInt(kStoreKey, 1) == 0);
    engine::AudioSystem::onMuted.Subscribe(remember);
}

engine::Image* SoundSwitch::Target() const {
    if (engine::Image* i = image.get()) return i;
    return GetObject().FindComponent<engine::Image>();
}

void SoundSwitch::Show(bool muted) {
    engine::Image* i = Target();
    if (!i) return;
    const engine::SpriteName& shown = muted ? offSprite : onSprite;
    if (i->sprite != shown.name) i->SetSprite(shown.name);
}

void SoundSwitch::OnEnable() {
    engine::AudioSystem::onMuted.Subscribe(engine::Delegate<void(bool)>::Bind<&SoundSwitch::Show>(this));
    // The event reports changes only, so the picture is set once here to catch up with any made
    // while the switch was disabled.
    Show(engine::AudioSystem::Muted());
}

void SoundSwitch::OnDisable() {
    engine::AudioSystem::onMuted.Unsubscribe(engine::Delegate<void(bool)>::Bind<&SoundSwitch::Show>(this));
}

}  // namespace Tarvelo::Common
