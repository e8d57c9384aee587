#pragma once
#include "engine/animation/Animation.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Registry.h"
#include "engine/events/Delegate.h"
#include "engine/events/Event.h"

namespace Tarvelo::Common {

/// The in-game heads-up display of a minigame: the pause menu, the tutorial panel and the
/// game-over panel, shown and hidden by its own animation controller (run it in unscaled time so
/// the panels animate while the game is paused). It pauses by setting the global time scale to 0
/// and resumes by restoring the scale found at creation; every panel operation toggles the pause.
/// It leaves to the main menu or restarts the scene through the scene transition.
class HUD : public engine::Component {
public:
    /// A callback without arguments (the pause toggle).
    using HUDEvent = engine::Delegate<void()>;
    /// Raised at every pause toggle, after the time scale changed.
    static engine::Event<> pauseEvent;
    /// The scene a continue leaves for, and the figure of every leaving transition.
    static constexpr const char* kMenuScene = "0_main_scene";
    static constexpr const char* kFigure = "Default";
    /// Seconds of game time between the "Up" animation and the scene change.
    static constexpr float kLeaveDelay = 1.0f;

    /// The game-over panel; hidden at creation.
    engine::Ref<engine::Object> gameOverMenu;
    /// Drives the panels: triggers "Down", "Up", "Pause", "StartTutorial", "DisableTutorial".
    engine::Ref<engine::Animation> myAnimation;
    /// Whether the HUD has paused the game.
    bool isInPause = false;
    /// The global time scale found at creation, restored when the game resumes.
    float myTimeScale = 1.0f;

    /// Plays the interface sound fd1, shows the game-over panel and sets "Down" (every call).
    void ShowGameOver();
    /// Toggles the pause: time scale 0, or back to myTimeScale; raises pauseEvent.
    void Pause();
    /// The pause button: "Pause", then Pause().
    void StartPauseMenu();
    /// The resume button: "Pause", then Pause().
    void DisablePauseMenu();
    /// At the start of a game: "StartTutorial", then Pause().
    void StartTutorial();
    /// The tutorial panel's button: "DisableTutorial", then Pause().
    void DisableTutorial();
    /// The continue button: "Up", 1 s later the transition to the main menu. Once.
    void ContinuarButton();
    /// The restart button: "Up", 1 s later the transition into the active scene again. Once.
    void RestartButton();
    /// True once continue or restart has begun: the panel operations then do nothing.
    bool IsLeaving() const { return isInRestart || isInGoToMenu; }

    static void Describe(engine::TypeBuilder<HUD>& b);

protected:
    void OnCreate() override;
    /// Raises pauseEvent.
    void PauseEvent();

private:
    engine::Routine ContinuarCorroutine();
    engine::Routine RestartCorroutine();
    /// Leaves for the scene behind the transition (or at once, logged, when there is none).
    void Leave(const std::string& scene);
    void Trigger(const char* name);
    /// A panel operation: its trigger then Pause(), unless the HUD is leaving.
    void Panel(const char* trigger);

    bool isInRestart = false;
    bool isInGoToMenu = false;
};

}  // namespace Tarvelo::Common
