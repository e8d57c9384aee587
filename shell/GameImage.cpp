/*
 * Runs a menu card from press to scene change. A press either starts a credits fade or switches on
 * the panel and fades it in by a routine; the play button then checks the scene name and hands it
 * to the transition. Three flags hold back repeated presses: one for the panel, one for the
 * credits fade and one for leaving. Hiding the card resets the first two and the colours, so the
 * card opens afresh when shown again.
 */
#include "shell/GameImage.h"

#include <algorithm>
#include <vector>

#include "engine/core/World.h"
#include "engine/data/Log.h"
#include "engine/render/SpriteCatalog.h"
#include "framework/CommonGameManager.h"
#include "framework/transition/CharTransition.h"
#include "shell/CreditsFade.h"
#include "shell/SceneChange.h"

namespace Tarvelo::Common {

ENGINE_REGISTER_COMPONENT(GameImage, "Tarvelo.Common.GameImage");

void GameImage::Describe(engine::TypeBuilder<GameImage>& b) {
    b.Field("myImage", &GameImage::myImage)
        .Field("mytext", &GameImage::mytext)
        .Field("buttonGame", &GameImage::buttonGame)
        .Field("panel", &GameImage::panel)
        .Field("panelImage", &GameImage::panelImage)
        .Field("sceneName", &GameImage::sceneName)
        .Field("fondo", &GameImage::fondo)
        .Field("fondoMaterial", &GameImage::fondoMaterial)
        .Field("isCredit", &GameImage::isCredit)
        .Field("comingSoon", &GameImage::comingSoon)
        .Field("recordStage", &GameImage::recordStage)
        .Field("recordText", &GameImage::recordText)
        .Operation("SetSceneName", &GameImage::SetSceneNameOperation)
        .Operation("SetImage", &GameImage::SetImageOperation)
        .Operation("SetText", &GameImage::SetTextOperation)
        .Operation("ButtonEvent", &GameImage::ButtonEvent)
        .Operation("RotatePanel", &GameImage::RotatePanel)
        .Operation("InitGame", &GameImage::InitGame)
        .Operation("closeCredit", &GameImage::closeCredit)
        .Operation("SetCreditsActiveTrue", &GameImage::SetCreditsActiveTrue)
        .Operation("SetCreditsActiveFalse", &GameImage::SetCreditsActiveFalse);
}

namespace {
void Show(const engine::Ref<engine::Object>& o, bool visible) {
    engine::Object* object = o.get();
    if (object && !object->IsDestroyed()) object->Switch(visible);
}
}  // namespace

// The text and the button share the front colour, so they fade together, apart from the
// background.
void GameImage::SetPanelColors(engine::Color background, engine::Color front) {
    if (engine::Image* i = panelImage.get()) i->SetColor(background);
    if (engine::Text* t = mytext.get()) t->SetColor(front);
    if (engine::Image* i = buttonGame.get()) i->SetColor(front);
}

// The panel starts transparent because RotatePanel switches it on one wait before ActivePanel
// writes its first colour. The record is read on each enable, so a best result stored meanwhile
// appears.
void GameImage::OnEnable() {
    SetPanelColors({0, 0, 0, 0}, {0, 0, 0, 0});
    engine::Text* record = recordText.get();
    if (record && !recordStage.empty()) record->SetInt(GameManager::Instance()->GetRecordStage(recordStage), kRecordPrefix);
}

void GameImage::OnFirstFrame() { Show(panel, false); }

// Clearing `isRotatePanel` lets the next press open the panel again. The credits flag is cleared
// here too, because a fade that is cut short would leave it true and block the credits buttons.
// `leaving_` is left as it is.
void GameImage::OnDisable() {
    SetPanelColors({0, 0, 0, 0}, {0, 0, 0, 0});
    isRotatePanel = false;
    CreditsFade::SetAlpha(fondoMaterial, 0.0f);
    isInTransitionCreditPanel = false;
    // A hidden card keeps no live panel: an invisible play button must not start a game.
    Show(panel, false);
    Show(comingSoon, false);
    // Nor an invisible credits page over the menu.
    if (isCredit) Show(fondo, false);
}

void GameImage::SetSceneName(const std::string& mySceneName) { sceneName = mySceneName; }

void GameImage::SetImage(const std::string& mySprite) {
    engine::Image* image = myImage.get();
    if (!image) return;
    // An empty name skips the catalog check and goes straight to the image; only a non-empty
    // unknown name is refused.
    if (!mySprite.empty() && !engine::SpriteCatalog::Exists(mySprite)) {
        engine::Log::Write("GameImage " + GetObject().Path() + ": no sprite \"" + mySprite + "\"; the picture stays");
        return;
    }
    image->SetSprite(mySprite);
}

void GameImage::SetText(const std::string& myString) {
    if (engine::Text* t = mytext.get()) t->SetText(myString);
}

void GameImage::ButtonEvent() {
    if (isCredit) {
        if (!isInTransitionCreditPanel) SetCreditsActiveTrue();
        return;
    }
    if (!isRotatePanel) RotatePanel();
}

// The flag is set here but tested in ButtonEvent, so a direct call starts another fade even if one
// is running.
void GameImage::RotatePanel() {
    Show(panel, true);
    isRotatePanel = true;
    StartRoutine(ActivePanel());
}

engine::Routine GameImage::ActivePanel() {
    int a = 0;
    co_await engine::Wait(kPanelWait);
    for (;;) {
        // The front fades twice as fast as the background and is capped at 1: at a = 64 it is
        // 128/255, about 0.5, and from a = 128 (256/255) it is full, while the background is still
        // at about 0.5.
        const float front = std::min(1.0f, 2.0f * static_cast<float>(a) / 255.0f);
        SetPanelColors({0, 0, 0, static_cast<float>(a) / 255.0f}, {1, 1, 1, front});
        a += kPanelStep;
        // With a step of 4 the loop draws a = 0 to 176, 45 passes, and leaves when a reaches 180.
        // It breaks before the wait, so the final colours follow in the same step.
        if (a >= kPanelAlpha) break;
        co_await engine::Wait(kPanelWait);
    }
    // Sets the exact end state, a background alpha of 180/255 (about 0.71), whatever the step size
    // made of the last pass.
    SetPanelColors({0, 0, 0, static_cast<float>(kPanelAlpha) / 255.0f}, {1, 1, 1, 1});
}

bool GameImage::IsLeaving() const {
    if (!leaving_) return false;
    // A change the transition gave up on (the scene was refused) lets the card try again.
    const Kestro::UI::CharTransition* t = SceneChange::LiveTransition();
    // With a live transition the answer is whether its change is still pending. With none there is
    // nothing to ask, so the card counts as leaving and further presses are ignored.
    return t ? t->IsChangePending() : true;
}

void GameImage::ComingSoon(const std::string& why) {
    engine::Log::Write("GameImage " + GetObject().Path() + ": " + why + "; coming soon");
    Show(comingSoon, true);
}

void GameImage::InitGame() {
    if (IsLeaving()) return;
    // IsLeaving() can be false while the flag is still true from a change that was given up.
    // Without this reset, a refusal below would leave the old flag standing.
    leaving_ = false;
    if (sceneName.empty()) {
        ComingSoon("no scene to start");
        return;
    }
    // The name is checked before Leave, so an unknown scene only shows the badge and the menu
    // stays as it is.
    const std::vector<std::string> known = engine::World::Current().KnownScenes();
    if (std::find(known.begin(), known.end(), sceneName) == known.end()) {
        ComingSoon("no scene \"" + sceneName + "\" yet");
        return;
    }
    // Keeps Leave's answer: on false the card is not leaving, and the next press tries again.
    leaving_ = SceneChange::Leave("GameImage", sceneName);
}

void GameImage::closeCredit() {
    if (!isInTransitionCreditPanel) SetCreditsActiveFalse();
}

// The test for a running fade lies with the callers, ButtonEvent and closeCredit; two fades at
// once would both step the same alpha.
void GameImage::SetCreditsActiveTrue() {
    StartRoutine(CreditsFade::FadeIn(&fondo, &fondoMaterial, &isInTransitionCreditPanel, false));
}

void GameImage::SetCreditsActiveFalse() {
    StartRoutine(CreditsFade::FadeOut(&fondo, &fondoMaterial, &isInTransitionCreditPanel));
}

}  // namespace Tarvelo::Common
