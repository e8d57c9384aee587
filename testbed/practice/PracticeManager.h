#pragma once
#include "engine/core/Ref.h"
#include "engine/core/Registry.h"
#include "engine/math/Vec2.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/GameManager.h"
#include "shell/Counter.h"
#include "shell/HUD.h"

namespace Tarvelo::Practice {

/// The practice range, a small game that walks a player through the shell: the tutorial panel
/// pauses it, the countdown starts it, then a star waits somewhere on the field and must be tapped
/// before its timer runs out. Each hit scores one, moves the star and refills the timer (a little
/// shorter each time, down to a floor); a star left standing until the timer is empty loses the
/// game and shows the game-over panel. The first game of a run can begin with two tutorial windows.
class PracticeManager : public Kestro::GameManager {
public:
    engine::Ref<Tarvelo::Common::HUD> hud;
    engine::Ref<Tarvelo::Common::Counter> counter;
    /// The star to tap; hidden until play starts and after the game is lost.
    engine::Ref<engine::Object> target;
    /// Shows the score.
    engine::Ref<engine::Text> scoreText;
    /// A horizontally filled image showing the time left (optional).
    engine::Ref<engine::Image> timerBar;
    /// Seconds of game time for the first star, and the least any star gets.
    float timeLimit = 4.0f;
    float minTimeLimit = 1.5f;
    /// Seconds taken off the limit by each hit.
    float speedUp = 0.15f;
    /// World units from the star's centre that count as a hit.
    float targetRadius = 0.6f;
    /// Half the width and height (world units) of the field around the object where stars appear.
    engine::Vec2 area{2.0f, 2.8f};
    /// The first game of a run begins with tutorial windows pointing at the star and the pause button.
    bool guide = false;
    /// The pause button the guide points at (needed with `guide`).
    engine::Ref<engine::Object> pauseButton;

    int Score() const { return score; }
    bool IsPlaying() const { return playing; }
    float TimeLeft() const { return timeLeft; }

    static void Describe(engine::TypeBuilder<PracticeManager>& b);

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnFirstFrame() override;
    void OnUpdate() override;
    void OnDisable() override;

private:
    static void Check(const PracticeManager& m, engine::ValidationReport& report);
    void OnCounterEnded();
    void Hit();
    void MoveTarget();
    void Lose();
    void ShowScore();
    void ShowTime();

    /// Starts the timer and takes taps.
    void Play();

    static bool guided_;  // the guide has been shown in this run
    bool waitingForGuide = false;
    bool playing = false;
    bool lost = false;
    int score = 0;
    float limit = 0.0f;
    float timeLeft = 0.0f;
};

}  // namespace Tarvelo::Practice
