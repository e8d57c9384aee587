/*
 * Gives minigame managers one place to reach the sound, transition and tutorial services. Two
 * routes lead there: OnFirstFrame and OnDisable go through a service's static Instance, while the
 * operations go through the references set on this component. Setting a property therefore does
 * not change what those two lifecycle steps act on. The game-over event is static, so every
 * manager raises the same one.
 */
#include "framework/GameManager.h"

#include "engine/data/Log.h"
#include "framework/sound/SoundManager.h"
#include "framework/transition/CharTransition.h"
#include "framework/tutorial/TutorialManager.h"

namespace Kestro {

ENGINE_REGISTER_COMPONENT(GameManager, "Kestro.GameManager");

engine::Event<> GameManager::gameOverEvent;

namespace {
// A reference can still yield an object that is already marked destroyed, so a null test alone is
// not enough. Both cases come back as nullptr, which leaves callers a single test.
template <typename T>
T* Live(const engine::Ref<T>& r) {
    T* t = r.get();
    return t && !t->IsDestroyed() ? t : nullptr;
}
}  // namespace

void GameManager::Describe(engine::TypeBuilder<GameManager>& b) {
    // StopLoopAudio is overloaded, so its bare address would be ambiguous here; the private
    // wrapper selects the SoundEnum version. The SoundType version is not registered.
    b.Operation("ActiveTransitionWithOutChange", &GameManager::ActiveTransitionWithOutChange)
        .Operation("ShootAudio", &GameManager::ShootAudio)
        .Operation("ShootLoopAudio", &GameManager::ShootLoopAudio)
        .Operation("StopLoopAudio", &GameManager::StopLoopAudioOperation)
        .Operation("Show", &GameManager::Show);
}

// These getters return what the reference holds without the IsDestroyed test that Live adds for
// the operations.
UI::CharTransition* GameManager::CharTransition() const { return charTransition_.get(); }
void GameManager::SetCharTransition(UI::CharTransition* transition) { charTransition_ = transition; }
Sound::SoundManager* GameManager::SoundManager() const { return soundManager_.get(); }
void GameManager::SetSoundManager(Sound::SoundManager* soundManager) { soundManager_ = soundManager; }
Tutorial::TutorialManager* GameManager::TutorialManager() const { return tutorialManager_.get(); }
void GameManager::SetTutorialManager(Tutorial::TutorialManager* tutorialManager) { tutorialManager_ = tutorialManager; }

Sound::SoundManager* GameManager::LiveSoundManager() const { return Live(soundManager_); }

void GameManager::OnFirstFrame() {
    UI::CharTransition* t = UI::CharTransition::Instance;
    if (t && !t->IsDestroyed()) t->ActiveSceneOuttroTransition("");
}

void GameManager::OnDisable() {
    // Reads the static instance instead of soundManager_, so the channels are stopped even when
    // the property was never set.
    Sound::SoundManager* s = Sound::SoundManager::Instance;
    if (!s || s->IsDestroyed()) return;
    s->StopLoopShoot(Sound::SoundType::Music);
    s->StopLoopShoot(Sound::SoundType::Ambient);
    s->StopLoopShoot(Sound::SoundType::SFX);
    s->StopLoopShoot(Sound::SoundType::UI);
}

void GameManager::GameOverEvent() {
    if (gameOverEvent.HasSubscribers()) gameOverEvent.Raise();
}

void GameManager::ActiveTransition(const std::string& nameScene, const std::string& transitionFigure) {
    // Returns silently without a transition, whereas ActiveTransitionWithOutChange logs the same
    // situation.
    UI::CharTransition* t = Live(charTransition_);
    if (!t) return;
    if (!nameScene.empty()) {
        // The argument order flips: this method takes the scene first, the transition takes the
        // figure first.
        t->ActiveSceneIntroTransition(transitionFigure, nameScene);
    } else {
        t->ActiveSceneOuttroTransition(transitionFigure);
    }
}

void GameManager::ActiveTransitionWithOutChange(const std::string& transitionFigure) {
    UI::CharTransition* t = Live(charTransition_);
    if (!t) {
        engine::Log::Write("GameManager: ActiveTransitionWithOutChange without a scene transition; nothing shown");
        return;
    }
    t->ActiveSceneIntroTransitionWithOutChange(transitionFigure);
}

void GameManager::ShootAudio(SoundEnum soundEnum) {
    // The audio operations drop a request without logging when no live sound manager is set.
    if (Sound::SoundManager* s = LiveSoundManager()) s->OnPlayOneShoot(soundEnum);
}

void GameManager::ShootLoopAudio(SoundEnum soundEnum) {
    if (Sound::SoundManager* s = LiveSoundManager()) s->OnPlayLoopShoot(soundEnum);
}

void GameManager::StopLoopAudio(SoundEnum soundEnum) {
    if (Sound::SoundManager* s = LiveSoundManager()) s->StopLoopShoot(soundEnum);
}

void GameManager::StopLoopAudio(Sound::SoundType soundType) {
    if (Sound::SoundManager* s = LiveSoundManager()) s->StopLoopShoot(soundType);
}

void GameManager::AddWindowTutorial(const std::string& phrase, engine::Object* newGameobject) {
    Tutorial::TutorialManager* t = Live(tutorialManager_);
    if (!t) {
        engine::Log::Write("GameManager: AddWindowTutorial without a tutorial manager; \"" + phrase + "\" not queued");
        return;
    }
    // Only two options are named; the others keep the defaults of the options type.
    t->AddWindow(phrase, newGameobject, {.withTouch = true, .newSystem = true});
}

void GameManager::Show() {
    Tutorial::TutorialManager* t = Live(tutorialManager_);
    if (!t) {
        engine::Log::Write("GameManager: Show without a tutorial manager; nothing shown");
        return;
    }
    t->Show();
}

}  // namespace Kestro
