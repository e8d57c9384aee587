#include "shell/HUD.h"

#include <string>

#include "engine/core/World.h"
#include "engine/data/Log.h"
#include "engine/data/Trace.h"
#include "engine/time/Time.h"
#include "framework/sound/SoundManager.h"
#include "framework/transition/CharTransition.h"

namespace Tarvelo::Common {

ENGINE_REGISTER_COMPONENT(HUD, "Tarvelo.Common.HUD");

engine::Event<> HUD::pauseEvent;

void HUD::Describe(engine::TypeBuilder<HUD>& b) {
    b.Field("gameOverMenu", &HUD::gameOverMenu)
        .Required()
        .Field("myAnimation", &HUD::myAnimation)
        .Required()
        .Operation("ShowGameOver", &HUD::ShowGameOver)
        .Operation("Pause", &HUD::Pause)
        .Operation("StartPauseMenu", &HUD::StartPauseMenu)
        .Operation("DisablePauseMenu", &HUD::DisablePauseMenu)
        .Operation("StartTutorial", &HUD::StartTutorial)
        .Operation("DisableTutorial", &HUD::DisableTutorial)
        .Operation("ContinuarButton", &HUD::ContinuarButton)
        .Operation("RestartButton", &HUD::RestartButton);
}

void HUD::OnCreate() {
    if (engine::Object* menu = gameOverMenu.get()) menu->Switch(false);
    myTimeScale = engine::Time::TimeScale();
    isInPause = false;
}

void HUD::Trigger(const char* name) {
    if (engine::Animation* a = myAnimation.get()) a->SetTrigger(name);
}

void HUD::ShowGameOver() {
    Kestro::Sound::SoundManager* sound = Kestro::Sound::SoundManager::Instance;
    if (sound && !sound->IsDestroyed()) sound->OnPlayOneShootUI(SoundEnumUI::fd1);
    if (engine::Object* menu = gameOverMenu.get()) menu->Switch(true);
    Trigger("Down");
}

void HUD::Pause() {
    engine::Time::SetTimeScale(isInPause ? myTimeScale : 0.0f);
    isInPause = !isInPause;
    if (engine::Trace::Enabled()) engine::Trace::Write(isInPause ? "pause" : "resume", GetObject().Name());
    PauseEvent();
}

void HUD::PauseEvent() {
    if (pauseEvent.HasSubscribers()) pauseEvent.Raise();
}

void HUD::Panel(const char* trigger) {
    // Behind a leaving transition a pause would freeze the game (and its wait) for good.
    if (IsLeaving()) return;
    Trigger(trigger);
    Pause();
}

void HUD::StartPauseMenu() { Panel("Pause"); }
void HUD::DisablePauseMenu() { Panel("Pause"); }
void HUD::StartTutorial() { Panel("StartTutorial"); }
void HUD::DisableTutorial() { Panel("DisableTutorial"); }

void HUD::ContinuarButton() {
    if (IsLeaving()) return;
    isInGoToMenu = true;
    StartRoutine(ContinuarCorroutine());
    if (isInPause) Pause();
}

void HUD::RestartButton() {
    if (IsLeaving()) return;
    isInRestart = true;
    StartRoutine(RestartCorroutine());
    if (isInPause) Pause();
}

engine::Routine HUD::ContinuarCorroutine() {
    Trigger("Up");
    co_await engine::Wait(kLeaveDelay);
    Leave(kMenuScene);
}

engine::Routine HUD::RestartCorroutine() {
    Trigger("Up");
    co_await engine::Wait(kLeaveDelay);
    Leave(engine::World::Current().ActiveSceneName());
}

void HUD::Leave(const std::string& scene) {
    Kestro::UI::CharTransition* t = Kestro::UI::CharTransition::Instance;
    if (t && !t->IsDestroyed()) {
        t->ActiveSceneIntroTransition(kFigure, scene);
        return;
    }
    engine::Log::Write("HUD: no scene transition; loading \"" + scene + "\" at once");
    engine::World::Current().LoadScene(scene);
}

}  // namespace Tarvelo::Common
