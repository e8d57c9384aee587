#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/animation/Animation.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Registry.h"
#include "engine/events/Delegate.h"
#include "engine/events/Event.h"
#include "engine/platform/PauseTarget.h"
#include "engine/ui/Text.h"

namespace Tarvelo::Common {

/// The in-game heads-up display of a minigame (the template "HUD", placed by every minigame scene
/// with its own texts and pictures): the pause menu, the tutorial panel and the game-over panel,
/// shown and hidden by its own animation controller (run it in unscaled time so the panels animate
/// while the game is paused). It pauses by setting the global time scale to 0 and resumes by
/// restoring the scale found at creation; every panel operation toggles the pause. It leaves to
/// the main menu or restarts the scene through the scene transition.
///
/// Escape (and the back button) opens the pause menu during play and closes it when open; it does
/// nothing while the tutorial or game-over panel shows or the scene is leaving. Losing the window's
/// focus opens the pause menu during play.
///
/// The game-over panel shows the game's result, set by the game just before ShowGameOver and frozen
/// there: later results of play going on behind the panel are not shown. With a `stageID`, the
/// result is offered as the stage's best (the key-value store under that identifier), and the
/// panel says whether it is a new best.
class HUD : public engine::Component, public engine::IPauseTarget {
public:
    /// The panel the HUD shows, as its panel operations leave it (the controller may still be
    /// animating towards it).
    enum class Shown { None, PauseMenu, Tutorial, GameOver };

    /// A callback without arguments (the pause toggle).
    using HUDEvent = engine::Delegate<void()>;
    /// Raised at every pause toggle, after the time scale changed.
    static engine::Event<> pauseEvent;
    /// The scene a continue leaves for, and the figure of every leaving transition.
    static constexpr const char* kMenuScene = "0_main_scene";
    static constexpr const char* kFigure = "Default";
    /// Seconds of game time between the "Up" animation and the scene change.
    static constexpr float kLeaveDelay = 1.0f;
    /// Frames within which a leave (continue, restart, or any pending scene change) must have
    /// changed the scene: checked every frame of monkey and script runs.
    static constexpr int64_t kLeaveFrames = 300;

    /// The game-over panel; hidden at creation.
    engine::Ref<engine::Object> gameOverMenu;
    /// Drives the panels: triggers "Down", "Up", "Pause", "StartTutorial", "DisableTutorial".
    engine::Ref<engine::Animation> myAnimation;
    /// Whether the HUD has paused the game.
    bool isInPause = false;
    /// The top bar's pause button is on (or the HUD has none).
    bool PauseButtonShown() const;
    /// The global time scale found at creation, restored when the game resumes.
    float myTimeScale = 1.0f;
    /// The stage's identifier for its best result ("Valvebash"); empty keeps no record.
    std::string stageID;
    /// The game-over panel's result line and its best-result line (optional).
    engine::Ref<engine::Text> resultText;
    engine::Ref<engine::Text> bestText;
    /// What the best-result line says (a new best, or the best so far after the number).
    static constexpr const char* kNewBest = "New best!";
    static constexpr const char* kBestSoFar = "Best: ";

    /// The game's result for the game-over panel: the number kept as the stage's record and the
    /// line shown. Call before ShowGameOver; once the panel shows, the result stays as it was.
    void SetResult(int32_t record, std::string_view line);
    /// Plays the interface sound fd1, shows the game-over panel and sets "Down" (every call). The
    /// first call shows the result and offers it as the stage's best.
    void ShowGameOver();
    /// Toggles the pause: time scale 0, or back to myTimeScale; raises pauseEvent.
    void Pause();
    /// The pause button: "Pause", then Pause().
    void StartPauseMenu();
    /// The resume button: "Pause", then Pause(); nothing unless the pause menu shows.
    void DisablePauseMenu();
    /// At the start of a game: "StartTutorial", then Pause().
    void StartTutorial();
    /// The tutorial panel's button: "DisableTutorial", then Pause(); nothing unless the tutorial shows.
    void DisableTutorial();
    /// The continue button: "Up", 1 s later the transition to the main menu. Once.
    void ContinuarButton();
    /// The restart button: "Up", 1 s later the transition into the active scene again. Once.
    void RestartButton();
    /// True once continue or restart has begun: the panel operations then do nothing.
    bool IsLeaving() const { return isInRestart || isInGoToMenu; }
    Shown ShownPanel() const { return shown_; }
    /// Whether the shown result was a new best for the stage.
    bool IsNewBest() const { return newBest_; }

    /// Escape: pause menu open or closed during play; nothing under the tutorial or game-over
    /// panel or while leaving (but taken: Escape never quits a minigame).
    bool RequestPause() override;
    /// Focus lost: the pause menu opens during play; true while the game is held by the HUD.
    bool RequestBackgroundPause() override;
    /// "" when the time scale and the panels agree (0 exactly while the pause menu or the tutorial
    /// panel shows), else what is wrong: checked every frame of monkey and script runs.
    std::string CheckPauseAgreesWithPanels() const;
    /// "" unless the HUD has been leaving (continue or restart) for more than kLeaveFrames frames
    /// and is still in the active scene; else what is wrong: checked every frame of monkey and script runs.
    std::string CheckLeaveEnds() const;

    static void Describe(engine::TypeBuilder<HUD>& b);

protected:
    void OnCreate() override;
    void OnFirstFrame() override;
    /// A HUD that goes with its scene while it holds the game paused gives the time back: the next
    /// scene's HUD takes the scale it finds as the one to resume to.
    void OnDestroy() override;
    /// Raises pauseEvent.
    void PauseEvent();

private:
    engine::Routine ContinuarCorroutine();
    engine::Routine RestartCorroutine();
    /// Leaves for the scene behind the transition (or at once, logged, when there is none).
    void Leave(const std::string& scene);
    void Trigger(const char* name);
    /// A panel operation: its trigger then Pause(), unless the HUD is leaving (false then).
    bool Panel(const char* trigger);
    /// The pause button's and the resume button's operation.
    void TogglePauseMenu();

    bool isInRestart = false;
    bool isInGoToMenu = false;
    int64_t leftAt_ = 0;  // the frame of continue or restart
    Shown shown_ = Shown::None;
    bool started_ = false;      // its first frame ran: the game has set up its panels
    bool hasResult_ = false;
    bool resultShown_ = false;  // the result on the panel is frozen
    bool newBest_ = false;
    int32_t record_ = 0;
    std::string resultLine_;
};

}  // namespace Tarvelo::Common
