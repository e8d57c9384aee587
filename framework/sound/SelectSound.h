#pragma once
#include "engine/core/Component.h"
#include "engine/core/Registry.h"
#include "engine/events/Delegate.h"
#include "engine/events/Event.h"
#include "framework/sound/SoundEnumAmbient.h"
#include "framework/sound/SoundEnumMusic.h"
#include "framework/sound/SoundEnumSFX.h"
#include "framework/sound/SoundEnumUI.h"

/// Callback types of SelectSound's events, one per kind of sound.
using SelectSoundAmbientEvent = engine::Delegate<void(SoundEnumAmbient soundEnum)>;
using SelectSoundMusicEvent = engine::Delegate<void(SoundEnumMusic soundEnum)>;
using SelectSoundSFXEvent = engine::Delegate<void(SoundEnumSFX soundEnum)>;
using SelectSoundUIEvent = engine::Delegate<void(SoundEnumUI soundEnum)>;

namespace Kestro::Sound {

/// Lets scene data (buttons, animation events) ask for a sound without a reference to the sound
/// manager: its operations raise static events that the enabled sound manager plays.
class SelectSound : public engine::Component {
public:
    /// The sound of each kind that the button operations play.
    SoundEnumAmbient soundEnumAmbient = SoundEnumAmbient::BubblesInCaveModify;
    SoundEnumMusic soundEnumMusic = SoundEnumMusic::Man_Down;
    SoundEnumSFX soundEnumSFX = SoundEnumSFX::bubblingModify;
    SoundEnumUI soundEnumUI = SoundEnumUI::plop_4;

    // Subscribe and unsubscribe with `SelectSound::onPlayOneShootSFX.Subscribe(handler)`.
    static engine::Event<SoundEnumAmbient> onPlayOneShootAmbient;
    static engine::Event<SoundEnumMusic> onPlayOneShootMusic;
    static engine::Event<SoundEnumSFX> onPlayOneShootSFX;
    static engine::Event<SoundEnumUI> onPlayOneShootUI;

    /// Asks for this ambience sound once.
    void ShootAudioAmbient(SoundEnumAmbient soundEnum);
    /// Asks for the ambience sound of `soundEnumAmbient` once.
    void ShootAudioButtonAmbient();
    void ShootAudioMusic(SoundEnumMusic soundEnum);
    void ShootAudioButtonMusic();
    void ShootAudioSFX(SoundEnumSFX soundEnum);
    void ShootAudioButtonSFX();
    void ShootAudioUI(SoundEnumUI soundEnum);
    void ShootAudioButtonUI();

    static void Describe(engine::TypeBuilder<SelectSound>& b);

private:
    void OnPlayOneShootAmbient(SoundEnumAmbient soundEnum);
    void OnPlayOneShootMusic(SoundEnumMusic soundEnum);
    void OnPlayOneShootSFX(SoundEnumSFX soundEnum);
    void OnPlayOneShootUI(SoundEnumUI soundEnum);
};

}  // namespace Kestro::Sound
