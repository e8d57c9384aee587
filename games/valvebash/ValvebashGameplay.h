#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "basegames/whacamole/Spot.h"
#include "basegames/whacamole/WhacAmoleBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Registry.h"
#include "engine/time/Routine.h"
#include "engine/ui/Text.h"
#include "framework/GameManager.h"
#include "framework/tools/Bar.h"
#include "framework/tools/ShakeCamera.h"
#include "games/valvebash/Breach.h"
#include "games/valvebash/BreachPool.h"
#include "games/valvebash/ManchaBehaviour.h"
#include "shell/Counter.h"
#include "shell/HUD.h"

namespace Tarvelo::Valvebash {

/// The manager of the leak-repair scene. The whac-a-mole driver on its own object releases fuel
/// thieves; a touch that begins on a thief hits it, and defeats are counted by kind on four labels.
/// A thief that breaks the pipe opens a breach from the breach pool on its own object and starts
/// the fuel stain; every open breach drains its leak multiplier from the fuel bar at each drain
/// tick (every `reductionFrequence` seconds of game time while any breach is open). A tick that
/// finds the bar empty while the base game plays ends the game, once: the HUD's game-over panel shows
/// the thieves beaten (the stage's record) and the seconds the fuel lasted. The scene starts with the
/// ambience, the music, the countdown's trigger and the tutorial panel, which pauses the game.
class ValvebashGameplay : public Kestro::GameManager {
public:
    /// The kind words matched against a defeated thief's object name, in the order they are tested.
    static constexpr std::array<std::string_view, 4> kKindWords{"Valiente", "cavaducto", "fortachon", "cuelloblanco"};
    /// The index of the first kind word the name contains (case-sensitive), or -1.
    static int KindIndex(std::string_view name);

    /// The stain of the scene.
    engine::Ref<ManchaBehaviour> mancha;
    /// Defeat counters, one label per kind, in kind order (at least four).
    std::vector<engine::Ref<engine::Text>> enemyCountText;
    /// Defeats per kind; made before the first frame, one entry per label.
    std::vector<int32_t> enemiesDefeated;

    /// Sum of the leak multipliers of the open breaches; exactly 0 when none is open.
    float CumulativeMultiplier() const { return cumulativeMultiplier; }
    /// Number of open breaches.
    int32_t OpenBreaches() const { return openBreaches; }
    /// Seconds of game time gathered towards the next drain tick.
    float ReductionFreqCounter() const { return reductionFreqCounter; }
    /// Whether the game has ended (the bar ran empty while playing).
    bool IsGameOver() const { return gameOver; }
    /// Thieves beaten so far, every kind together: the stage's record.
    int32_t ThievesBeaten() const;
    /// Whole seconds of game time from the start of play to the game over (or to now).
    int32_t SecondsFuelLasted() const;
    Kestro::BaseGames::WhacAmole::WhacAmoleBehaviour* Whacamole() const { return whacamole.get(); }
    Breach* CurrentlyHoldingBreach() const { return currentlyHoldingBreach.get(); }

    /// A touch began on a scene object: thieves ("Enemy") are hit, breaches ("Breach") repaired.
    /// A hold still running from an earlier touch stops first.
    void TouchingSomething(engine::Object* _go);
    /// A touch ended: the hold on the last held breach stops (its progress is kept).
    void EndingTouch();
    /// A breach opened / was repaired: the leak sum follows.
    void AddBreach(float _leakMultiplier);
    void RemoveBreach(float _leakMultiplier);
    /// A thief broke the pipe at the spot: a breach from the pool opens there, then the stain.
    void InstantiateHuachicolSource(Kestro::BaseGames::WhacAmole::Spot& _spot);
    /// A thief left: the driver may release one at once, then checks for the end of the wave.
    void CheckForInstantHuachicoleroRelease();
    /// The countdown ended: the base game starts.
    void StartGame();
    /// A thief was defeated: logs "name: <name>" and counts it under its kind.
    void OnHuachiGotDefeated(const std::string& name);
    /// The stain routine: 0.2 s, the stain (ignored while one spreads), then the sound Splash.
    engine::Routine InstanceMancha();
    /// Loads the active scene again at once, without the transition (a button); un-pauses first.
    void Restart();

    static void Describe(engine::TypeBuilder<ValvebashGameplay>& b);

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnFirstFrame() override;
    void OnUpdate() override;
    void OnDisable() override;

private:
    static void Check(const ValvebashGameplay& g, engine::ValidationReport& report);
    void Subscribe(bool on);
    /// Before play: every thief pool gets a copy per spot and the breach pool its configured copies,
    /// each switched on once and animated for a step, so that play makes and binds nothing new.
    void FillPoolsAhead();

    engine::Ref<Kestro::Tools::ShakeCamera> cameraShake;
    float reductionFrequence = 1.0f;
    engine::Ref<Kestro::Tools::Bar> bar;
    bool automaticStart = false;
    engine::Ref<Tarvelo::Common::Counter> counter;
    engine::Ref<Tarvelo::Common::HUD> hud;
    engine::Ref<Kestro::BaseGames::WhacAmole::WhacAmoleBehaviour> whacamole;
    engine::Ref<BreachPool> breachPool;
    float cumulativeMultiplier = 0.0f;
    int32_t openBreaches = 0;
    float reductionFreqCounter = 0.0f;
    engine::Ref<Breach> currentlyHoldingBreach;
    bool gameOver = false;
    double playStartedAt = -1.0;  // game time at the start of play; -1 before it
    double gameOverAt = -1.0;
    std::string logLine;  // reused for "name: ..." so a defeat allocates nothing once warm
};

}  // namespace Tarvelo::Valvebash
