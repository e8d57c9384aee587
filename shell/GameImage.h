#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Registry.h"
#include "engine/math/Color.h"
#include "engine/render/Material.h"
#include "engine/time/Routine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Tarvelo::Common {

/// One card of the main menu. Its first press (ButtonEvent) fades in its information panel: the
/// dark background, the text and the play button; the play button (InitGame) leaves for the card's
/// scene behind the transition, once. A scene name that is empty or names no scene is refused
/// before anything closes: the card shows its "coming soon" badge and logs it. A card marked
/// isCredit fades the credits page in and out instead (see CreditsFade). Every field but the flags
/// may be left unset; what is unset is skipped.
class GameImage : public engine::Component {
public:
    /// Alpha steps of the panel fade (in 1/255) and the wait between them (seconds of game time).
    static constexpr int kPanelStep = 4;
    static constexpr int kPanelAlpha = 180;
    static constexpr double kPanelWait = 0.01;

    /// The card's picture; SetImage replaces its sprite.
    engine::Ref<engine::Image> myImage;
    /// The panel's text; SetText replaces it; faded with the panel.
    engine::Ref<engine::Text> mytext;
    /// The panel's play button image; faded with the panel.
    engine::Ref<engine::Image> buttonGame;
    /// The information panel; hidden before the card's first frame and when the card is hidden.
    engine::Ref<engine::Object> panel;
    /// The panel's dark background.
    engine::Ref<engine::Image> panelImage;
    /// The scene InitGame starts; SetSceneName replaces it.
    std::string sceneName;
    /// The credits page (credits card only).
    engine::Ref<engine::Object> fondo;
    /// The credits page's material: its colour's alpha is faded.
    engine::Material* fondoMaterial = nullptr;
    /// The card opens the credits instead of a panel.
    bool isCredit = false;
    /// Shown when InitGame finds no scene to start (the games still to come); hidden with the card.
    engine::Ref<engine::Object> comingSoon;
    /// The stage whose best result the card shows ("Valvebash"), read from the key-value store each
    /// time the card is shown, on `recordText` ("Best: 12"); either unset shows none.
    std::string recordStage;
    engine::Ref<engine::Text> recordText;
    static constexpr const char* kRecordPrefix = "Best: ";

    void SetSceneName(const std::string& mySceneName);
    /// Shows the sprite of that name on myImage; an unknown sprite is refused with a log line.
    void SetImage(const std::string& mySprite);
    void SetText(const std::string& myString);
    /// The card's press: the credits fade-in (credits card, unless a fade runs) or, once, RotatePanel.
    void ButtonEvent();
    /// Shows the panel and fades it in (ActivePanel).
    void RotatePanel();
    /// The play button: leaves for sceneName behind the figure "Default"; once.
    void InitGame();
    /// The credits page's close button: fades out unless a fade runs.
    void closeCredit();
    /// The credits fade-in and fade-out, without log lines.
    void SetCreditsActiveTrue();
    void SetCreditsActiveFalse();

    bool IsRotatePanel() const { return isRotatePanel; }
    bool IsInTransitionCreditPanel() const { return isInTransitionCreditPanel; }
    /// True from a play press that started a scene change until that change is over.
    bool IsLeaving() const;

    static void Describe(engine::TypeBuilder<GameImage>& b);

protected:
    /// The panel's colours become transparent black; the stage's best is read again.
    void OnEnable() override;
    /// Hides the panel.
    void OnFirstFrame() override;
    /// Transparent panel colours, no panel flag, no credits state, the material's alpha 0; the
    /// panel, the badge and (credits card) the page are hidden.
    void OnDisable() override;

private:
    engine::Routine ActivePanel();
    void SetPanelColors(engine::Color background, engine::Color front);
    /// Shows the "coming soon" badge and logs why the card cannot start.
    void ComingSoon(const std::string& why);
    void SetSceneNameOperation(std::string s) { SetSceneName(s); }
    void SetImageOperation(std::string s) { SetImage(s); }
    void SetTextOperation(std::string s) { SetText(s); }

    bool isRotatePanel = false;
    bool isInTransitionCreditPanel = false;
    bool leaving_ = false;
};

}  // namespace Tarvelo::Common
