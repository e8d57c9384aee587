/*
 * Forwards sound requests to one static event per kind of sound. A request enters through a public
 * operation, which takes the sound from its argument or from the instance's field, and leaves
 * through a private raise function. No sound is played or remembered here, so a request made while
 * nobody is subscribed is lost.
 */
#include "framework/sound/SelectSound.h"

namespace Kestro::Sound {

ENGINE_REGISTER_COMPONENT(SelectSound, "Kestro.Sound.SelectSound");

// Shared by all instances, so a subscriber hears requests from any SelectSound and cannot tell
// which one asked.
engine::Event<SoundEnumAmbient> SelectSound::onPlayOneShootAmbient;
engine::Event<SoundEnumMusic> SelectSound::onPlayOneShootMusic;
engine::Event<SoundEnumSFX> SelectSound::onPlayOneShootSFX;
engine::Event<SoundEnumUI> SelectSound::onPlayOneShootUI;

// Fields and operations are registered under their member names; scene data that refers to a name
// depends on the string staying the same.
void SelectSound::Describe(engine::TypeBuilder<SelectSound>& b) {
    b.Field("soundEnumAmbient", &SelectSound::soundEnumAmbient)
        .Field("soundEnumMusic", &SelectSound::soundEnumMusic)
        .Field("soundEnumSFX", &SelectSound::soundEnumSFX)
        .Field("soundEnumUI", &SelectSound::soundEnumUI)
        .Operation("ShootAudioAmbient", &SelectSound::ShootAudioAmbient)
        .Operation("ShootAudioButtonAmbient", &SelectSound::ShootAudioButtonAmbient)
        .Operation("ShootAudioMusic", &SelectSound::ShootAudioMusic)
        .Operation("ShootAudioButtonMusic", &SelectSound::ShootAudioButtonMusic)
        .Operation("ShootAudioSFX", &SelectSound::ShootAudioSFX)
        .Operation("ShootAudioButtonSFX", &SelectSound::ShootAudioButtonSFX)
        .Operation("ShootAudioUI", &SelectSound::ShootAudioUI)
        .Operation("ShootAudioButtonUI", &SelectSound::ShootAudioButtonUI);
}

void SelectSound::ShootAudioAmbient(SoundEnumAmbient soundEnum) { OnPlayOneShootAmbient(soundEnum); }
// The button forms take no argument, so a caller that cannot pass an enum value can still choose a
// sound through the field. With the defaults, ShootAudioButtonSFX raises onPlayOneShootSFX with
// bubblingModify.
void SelectSound::ShootAudioButtonAmbient() { OnPlayOneShootAmbient(soundEnumAmbient); }
void SelectSound::ShootAudioMusic(SoundEnumMusic soundEnum) { OnPlayOneShootMusic(soundEnum); }
void SelectSound::ShootAudioButtonMusic() { OnPlayOneShootMusic(soundEnumMusic); }
void SelectSound::ShootAudioSFX(SoundEnumSFX soundEnum) { OnPlayOneShootSFX(soundEnum); }
void SelectSound::ShootAudioButtonSFX() { OnPlayOneShootSFX(soundEnumSFX); }
void SelectSound::ShootAudioUI(SoundEnumUI soundEnum) { OnPlayOneShootUI(soundEnum); }
void SelectSound::ShootAudioButtonUI() { OnPlayOneShootUI(soundEnumUI); }

// Both forms of a request meet here, the one place where the event of that kind is raised.
void SelectSound::OnPlayOneShootAmbient(SoundEnumAmbient soundEnum) { onPlayOneShootAmbient.Raise(soundEnum); }
void SelectSound::OnPlayOneShootMusic(SoundEnumMusic soundEnum) { onPlayOneShootMusic.Raise(soundEnum); }
void SelectSound::OnPlayOneShootSFX(SoundEnumSFX soundEnum) { onPlayOneShootSFX.Raise(soundEnum); }
void SelectSound::OnPlayOneShootUI(SoundEnumUI soundEnum) { onPlayOneShootUI.Raise(soundEnum); }

}  // namespace Kestro::Sound
