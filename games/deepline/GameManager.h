#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Registry.h"
#include "engine/time/Routine.h"
#include "framework/GameManager.h"
#include "games/deepline/Character.h"
#include "games/deepline/TranslateSceneObject.h"

namespace engine {
class Animation;
class Object;
class ParticleSystem;
class Shape2D;
class Text;
}  // namespace engine
namespace Kestro::Utilities::Spawning {
class Pool;
}
namespace Kestro::Tools {
class Bar;
}
namespace Tarvelo::Common {
class Counter;
class HUD;
}  // namespace Tarvelo::Common

namespace Tarvelo::Deepline {

/// The manager of the diving scene. It starts the sounds, the countdown and the tutorial panel;
/// measures the distance (a label and a bar); starts and stops the three world segments' movers;
/// spawns hazards from four pools when the world detector meets hazard zones and when the diver
/// passes final-stage zones; counts ten seconds on the crank and then turns the game into the
/// ascent; and ends it once, with a win at the finish or a loss when a hazard touches the diver.
/// The game-over panel shows the depth reached (the stage's record) and whether he finished.
class GameManager : public Kestro::GameManager {
public:
    engine::Ref<Kestro::Utilities::Spawning::Pool> jellyfishPool;
    engine::Ref<Kestro::Utilities::Spawning::Pool> submarinesPool;
    engine::Ref<Kestro::Utilities::Spawning::Pool> bombsPool;
    engine::Ref<Kestro::Utilities::Spawning::Pool> fishPool;
    engine::Ref<engine::Object> startpositionToDown;
    engine::Ref<engine::Object> jellyfishstartposition;
    std::vector<engine::Ref<engine::Object>> submarineStartposition;
    /// A solid ceiling just above the view (on while he is held in the descent) and a solid floor
    /// just below it (on in the ascent): they keep the diver on the screen.
    engine::Ref<engine::Shape2D> superiorShape;
    engine::Ref<engine::Shape2D> inferiorShape;
    engine::Ref<engine::Text> textDistance;
    engine::Ref<engine::Text> textTimeInCrank;
    bool canCountDistance = false;
    engine::Ref<TranslateSceneObject> newWorld;
    engine::Ref<TranslateSceneObject> middleWorld;
    engine::Ref<TranslateSceneObject> lastWorld;
    engine::Ref<Character> myHero;
    engine::Ref<engine::Object> valvula;
    float deltaDistance = 0.02f;
    engine::Ref<engine::Object> triggersDown;
    engine::Ref<engine::Object> triggersUp;
    engine::Ref<Tarvelo::Common::Counter> counter;
    engine::Ref<Kestro::Tools::Bar> bar;
    engine::Ref<Tarvelo::Common::HUD> valvebashHUD;
    engine::Ref<engine::ParticleSystem> bubbles;
    engine::Ref<engine::Animation> winCondition;

    /// Laps on the crank needed before the ascent.
    static constexpr float kLaps = 10.0f;
    /// The distance at which the bar is empty.
    static constexpr float kBarDepth = 62.0f;

    void DisabledSceneObject(const std::string& name);
    void IsInCenter();
    void IsInMovementZone();
    void IsOnCrankZone();
    void IsOnCrank();
    void IsOffCrank();
    void IsOffCrackZone();
    void FinalStageEvent(int32_t quantity);
    void Finish();
    void JellyfishEvent(int32_t quantity);
    void BombEvent(int32_t quantity);
    void SubmarineEvent(int32_t quantity);
    void IsOnCrankZoneStopWorld();
    void IsNotInCenter();
    void CountDistance();
    void InstanceNewFellyfish();
    void InstanceNewBomb();
    void InstanceNewSubmarine();
    void InstanceNewFish();
    void ChangeDirection();
    void GameOver();
    /// Loads the active scene again at once, without the transition (un-paused first).
    void Restart();
    void DisableValvula();

    float Herodistance() const { return herodistance; }
    float Deepest() const { return deepest; }
    float LapsInCrank() const { return lapsInCrank; }
    bool InFinalZone() const { return inFinalZone; }
    bool InCrankZone() const { return inCrankZone; }
    bool ToUp() const { return toUp; }
    bool Ended() const { return ended; }
    bool Won() const { return won; }

    static void Describe(engine::TypeBuilder<GameManager>& b);

protected:
    void OnEnable() override;
    void OnFirstFrame() override;
    void OnUpdate() override;
    void OnDisable() override;

private:
    static void Check(const GameManager& g, engine::ValidationReport& report);
    void Subscribe(bool on);
    void SetWorldCanMove(bool move);
    /// A copy from the pool, switched on; nullptr (logged) when the pool has none to give.
    engine::Object* Take(Kestro::Utilities::Spawning::Pool* pool, const char* what);
    engine::Object* SpawnPoint(const engine::Ref<engine::Object>& point) const;
    /// A random point of submarineStartposition.
    engine::Object* SubmarinePoint() const;
    /// Writes the result to the HUD: the deepest metres and whether he finished.
    void SetResult();
    engine::Routine BubblesCorroutine();
    engine::Routine StartTutorialCorroutine();
    engine::Routine InCrack();
    engine::Routine FinalStageCorroutine(int32_t quantity);
    engine::Routine ShowGameOverCorroutine();

    float herodistance = 0.0f;
    float lapsInCrank = 0.0f;
    bool inFinalZone = false;
    bool inCrankZone = false;
    bool toUp = false;
    /// Set by the first of the loss and the win; later end calls, spawns and restarts are ignored.
    bool ended = false;
    bool won = false;
    float deepest = 0.0f;
    std::string line;
};

}  // namespace Tarvelo::Deepline
