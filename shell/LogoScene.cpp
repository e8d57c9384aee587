/*
 * Runs two independent paths: a routine that waits and then starts the menu music, and an
 * operation that leaves the scene.
 */
#include "shell/LogoScene.h"

#include "framework/sound/SoundManager.h"
#include "shell/SceneChange.h"

namespace Tarvelo::Common {

ENGINE_REGISTER_COMPONENT(LogoScene, "Tarvelo.Common.LogoScene");

void LogoScene::Describe(engine::TypeBuilder<LogoScene>& b) { b.Operation("ChanceScene", &LogoScene::ChanceScene); }

void LogoScene::OnFirstFrame() { StartRoutine(InitSound()); }

engine::Routine LogoScene::InitSound() {
    co_await engine::Wait(kMusicDelay);
    // Looked up after the wait, not before it, so a manager destroyed in the meantime is skipped.
    Kestro::Sound::SoundManager* sound = Kestro::Sound::SoundManager::Instance;
    if (sound && !sound->IsDestroyed()) sound->OnPlayOneShootMusic(SoundEnumMusic::bensound_happyrock);
}

void LogoScene::ChanceScene() { SceneChange::Leave("LogoScene", kNextScene); }

}  // namespace Tarvelo::Common
