#include "shell/HUD.h"

#include <string>

#include "engine/app/RunChecks.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/data/Log.h"
#include "engine/data/Trace.h"
#include "engine/time/Time.h"
#include "framework/CommonGameManager.h"
#include "framework/sound/SoundManager.h"
#include "framework/transition/CharTransition.h"

namespace Tarvelo::Common {

ENGINE_REGISTER_COMPONENT(HUD, "Tarvelo.Common.HUD");

namespace {
/// The enabled HUDs of the active scene.
template <typename F>
std::string FirstProblemOfHUDs(F check) {
    const engine::Scene* scene = engine::World::Current().ActiveScene();
    if (!scene) return {};
    for (const auto& root : scene->Roots()) {
        const HUD* hud = root->FindComponentInTree<HUD>(false);
        if (!hud || !hud->IsOnAndEnabled()) continue;
        std::string problem = check(*hud);
        if (!problem.empty()) return problem;
    }
    return {};
}

// Monkey and script runs: the game is paused exactly while a pause menu or a tutorial panel shows.
std::string CheckHUDsOfTheActiveScene() {
    return FirstProblemOfHUDs([](const HUD& hud) { return hud.CheckPauseAgreesWithPanels(); });
}

// Monkey and script runs: every leave ends in a scene change within HUD::kLeaveFrames frames, the
// HUD's (continue, restart; the HUD goes with its scene) and the transition's (any change asked for).
std::string CheckLeavesEnd() {
    std::string problem = FirstProblemOfHUDs([](const HUD& hud) { return hud.CheckLeaveEnds(); });
    if (!problem.empty()) return problem;
    const Kestro::UI::CharTransition* t = Kestro::UI::CharTransition::Instance;
    if (!t || t->IsDestroyed() || !t->IsChangePending()) return {};
    // Another path changed the scene meanwhile (a restart at once): the change is left to be dropped.
    if (engine::World::Current().SceneActivations() != t->ActivationsWhenAsked()) return {};
    const int64_t waited = engine::Time::FrameCount() - t->ChangeAskedAt();
    if (waited <= HUD::kLeaveFrames) return {};
    return t->GetObject().Path() + ": the change to \"" + t->PendingScene() + "\" asked for at frame " +
           std::to_string(t->ChangeAskedAt()) + " has not happened in " + std::to_string(waited) + " frames";
}

const bool kChecksRegistered = (engine::RunChecks::Add(&CheckHUDsOfTheActiveScene), engine::RunChecks::Add(&CheckLeavesEnd), true);
}  // namespace

engine::Event<> HUD::pauseEvent;

void HUD::Describe(engine::TypeBuilder<HUD>& b) {
    b.Field("gameOverMenu", &HUD::gameOverMenu)
        .Required()
        .Field("myAnimation", &HUD::myAnimation)
        .Required()
        .Field("stageID", &HUD::stageID)
        .Field("resultText", &HUD::resultText)
        .Field("bestText", &HUD::bestText)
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

void HUD::OnFirstFrame() { started_ = true; }

void HUD::OnDestroy() {
    // A scene loaded at once (a restart by the game) with a pause taken in the same frame.
    if (isInPause) engine::Time::SetTimeScale(myTimeScale);
    isInPause = false;
}

void HUD::Trigger(const char* name) {
    if (engine::Animation* a = myAnimation.get()) a->SetTrigger(name);
}

void HUD::SetResult(int32_t record, std::string_view line) {
    if (resultShown_) return;  // frozen with the panel
    hasResult_ = true;
    record_ = record;
    resultLine_.assign(line);
}

void HUD::ShowGameOver() {
    Kestro::Sound::SoundManager* sound = Kestro::Sound::SoundManager::Instance;
    if (sound && !sound->IsDestroyed()) sound->OnPlayOneShootUI(SoundEnumUI::fd1);
    if (engine::Object* menu = gameOverMenu.get()) menu->Switch(true);
    shown_ = Shown::GameOver;
    // The first show freezes what the panel says, a result or none.
    const bool first = !resultShown_;
    resultShown_ = true;
    if (first && hasResult_) {
        if (engine::Text* t = resultText.get()) t->SetText(resultLine_);
        if (!stageID.empty()) {
            GameManager* product = GameManager::Instance();
            const int32_t best = product->GetRecordStage(stageID);
            newBest_ = product->OfferRecordStage(stageID, record_);
            engine::Log::Write("HUD: " + stageID + " result " + std::to_string(record_) +
                               (newBest_ ? ", a new best" : ", best " + std::to_string(best)));
            if (engine::Text* t = bestText.get()) {
                if (newBest_) t->SetText(kNewBest);
                else t->SetInt(best, kBestSoFar);
            }
        }
    }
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

bool HUD::Panel(const char* trigger) {
    // Behind a leaving transition a pause would freeze the game (and its wait) for good.
    if (IsLeaving()) return false;
    Trigger(trigger);
    Pause();
    return true;
}

// The panel each operation leaves shown follows the controller "hud": "Pause" opens the pause menu
// over play or the tutorial and closes it when open; the game-over panel stays whatever comes.
void HUD::TogglePauseMenu() {
    if (!Panel("Pause") || shown_ == Shown::GameOver) return;
    shown_ = shown_ == Shown::PauseMenu ? Shown::None : Shown::PauseMenu;
}

void HUD::StartPauseMenu() { TogglePauseMenu(); }

// The close buttons act only on their own panel: pressed again before the panel has gone (two
// presses in one frame, or during its hide animation) a second toggle would pause the game with
// no panel shown.
void HUD::DisablePauseMenu() {
    if (shown_ == Shown::PauseMenu) TogglePauseMenu();
}

void HUD::StartTutorial() {
    if (Panel("StartTutorial") && shown_ != Shown::GameOver) shown_ = Shown::Tutorial;
}

void HUD::DisableTutorial() {
    if (shown_ != Shown::Tutorial) return;
    if (Panel("DisableTutorial")) shown_ = Shown::None;
}

bool HUD::RequestPause() {
    // Before its first frame the game has not shown its tutorial yet: a pause now would be undone.
    if (!started_ || IsLeaving()) return true;
    // Escape stands for the pause button: where the button cannot be pressed (the game's first
    // moments, before its tutorial shows) neither can Escape.
    if (shown_ == Shown::None && !PauseButtonShown()) return true;
    if (shown_ == Shown::None || shown_ == Shown::PauseMenu) TogglePauseMenu();
    return true;
}

bool HUD::PauseButtonShown() const {
    const engine::Object* button = GetObject().Find("TopBar/PauseButton");
    return !button || button->IsOn();
}

bool HUD::RequestBackgroundPause() {
    if (!started_ || IsLeaving() || shown_ == Shown::GameOver) return false;
    if (shown_ == Shown::None) TogglePauseMenu();
    return true;
}

std::string HUD::CheckPauseAgreesWithPanels() const {
    const bool paused = engine::Time::TimeScale() == 0.0f;
    const bool panelPauses = shown_ == Shown::PauseMenu || shown_ == Shown::Tutorial;
    static constexpr const char* kNames[] = {"no panel", "the pause menu", "the tutorial panel", "the game-over panel"};
    const char* name = kNames[static_cast<int>(shown_)];
    if (paused != panelPauses) {
        return GetObject().Path() + ": time scale " + std::to_string(engine::Time::TimeScale()) + " while " + name +
               " shows" + (IsLeaving() ? " (leaving)" : "");
    }
    if (isInPause != paused) return GetObject().Path() + ": isInPause disagrees with the time scale under " + name;
    const engine::Object* menu = gameOverMenu.get();
    if (shown_ == Shown::GameOver && menu && !menu->SwitchedOn()) return GetObject().Path() + ": the game-over panel is hidden";
    return {};
}

std::string HUD::CheckLeaveEnds() const {
    if (!IsLeaving()) return {};
    const int64_t waited = engine::Time::FrameCount() - leftAt_;
    if (waited <= kLeaveFrames) return {};
    return GetObject().Path() + ": " + (isInGoToMenu ? "continue" : "restart") + " pressed at frame " + std::to_string(leftAt_) +
           " and the scene has not changed in " + std::to_string(waited) + " frames";
}

void HUD::ContinuarButton() {
    if (IsLeaving()) return;
    isInGoToMenu = true;
    leftAt_ = engine::Time::FrameCount();
    shown_ = Shown::None;
    StartRoutine(ContinuarCorroutine());
    if (isInPause) Pause();
}

void HUD::RestartButton() {
    if (IsLeaving()) return;
    isInRestart = true;
    leftAt_ = engine::Time::FrameCount();
    shown_ = Shown::None;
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
