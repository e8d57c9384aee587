#pragma once
#include <cstdint>
#include <string>

#include "basegames/whacamole/Spot.h"
#include "basegames/whacamole/WhacAmoleEnemy.h"
#include "engine/core/Ref.h"
#include "engine/core/Registry.h"
#include "engine/events/Event.h"
#include "engine/time/Routine.h"

namespace engine {
class Animation;
class AudioSource;
class Object;
class ParticleSystem;
}  // namespace engine

namespace Tarvelo::Valvebash {

/// A fuel thief: a whac-a-mole enemy that laughs when it pops up at a spot of the pipeline, takes
/// `hitsToDefeat` taps to beat and, when its active time runs out first, breaks the pipe. Its
/// animation controller (parameters "show", "beat", "defeated", "break") plays the thief and calls
/// back BreakTube, PlayGroundParticles and DisableSceneObject. Everything it does is announced
/// through four static events that the leak-repair manager listens to.
class Huachicolero : public Kestro::BaseGames::WhacAmole::WhacAmoleEnemy {
public:
    using Spot = Kestro::BaseGames::WhacAmole::Spot;
    /// Callback of OnHuachiGotBeaten.
    using GotBeaten = engine::Delegate<void()>;
    /// Callback of OnHuachiGotDefeated: the name of the thief's scene object.
    using GotDefeated = engine::Delegate<void(const std::string&)>;
    /// Callback of OnTubeBroken: the spot of the thief that broke the pipe.
    using BreakTubeEvent = engine::Delegate<void(Spot&)>;
    /// Callback of OnHuachicoleroDisabled.
    using HuachicoletoDisabled = engine::Delegate<void()>;

    /// Raised at every hit, also after the defeat.
    static engine::Event<> OnHuachiGotBeaten;
    /// Raised once per appearance, when the thief is defeated, with its scene object's name.
    static engine::Event<const std::string&> OnHuachiGotDefeated;
    /// Raised from the break animation, with the thief's spot.
    static engine::Event<Spot&> OnTubeBroken;
    /// Raised when the thief's scene object has been switched off (back to its pool).
    static engine::Event<> OnHuachicoleroDisabled;

    static void Describe(engine::TypeBuilder<Huachicolero>& b);

    /// Set once the thief is defeated in this appearance.
    bool isDefeated = false;

    /// Called by the spot at a release: a fresh appearance (undefeated, full hit count), the laugh
    /// 0.3 s later, the spot taken, trigger "show".
    void Activate(Spot& _spot) override;
    /// One tap on the thief: counts down to the defeat, plays a beat (1 or 2) and raises
    /// OnHuachiGotBeaten. Hits after the defeat still beat and raise the event.
    void GetHitted();
    /// Once per appearance: isDefeated, OnHuachiGotDefeated with the object's name, trigger
    /// "defeated". Neither frees the spot nor stops its hide wait.
    void Defeated() override;
    /// Called by the spot's hide wait: no longer out, trigger "break" (the controller ignores it
    /// once defeated). The scene object stays on until the animation calls DisableSceneObject.
    void Deactivate() override;
    /// Plays the laugh (the audio source's clip) 0.3 s from now.
    void StartEvilLaugh();
    /// Animation event: the pipe breaks (sound golpeTierra, log "BreakTube", OnTubeBroken).
    void BreakTube();
    /// Animation event: plays the ground particles.
    void PlayGroundParticles();
    /// Animation event at the end of the break and defeat animations: frees the spot (when this
    /// thief still holds it), switches the scene object off and raises OnHuachicoleroDisabled.
    void DisableSceneObject();
    /// The beat routine: particles, "beat" = _i, 0.1 s of game time, "beat" = 0.
    engine::Routine TriggerBeatInt(int _i);

    /// The point where the breach opens when this thief breaks the pipe (may be empty).
    engine::Object* TubeBreachPosition() const { return tubeBreachPosition.get(); }
    /// Hits still needed for the defeat (below 0 after extra hits).
    int32_t HitsCounter() const { return hitsCounter; }
    int32_t HitsToDefeat() const { return hitsToDefeat; }

protected:
    void OnCreate() override;

    /// Hits needed to defeat it (1 or more).
    int32_t hitsToDefeat = 3;

private:
    static void Check(const Huachicolero& h, engine::ValidationReport& report);

    engine::Ref<engine::Object> tubeBreachPosition;
    engine::Ref<engine::ParticleSystem> stuntStars;
    engine::Ref<engine::ParticleSystem> hitDirt;
    engine::Ref<engine::ParticleSystem> groundParticles;
    engine::Ref<engine::ParticleSystem> breakTubeParticles;
    int32_t hitsCounter = 0;
    engine::Ref<engine::Animation> anim;
    engine::RoutineHandle hitRoutine;
    engine::Ref<engine::AudioSource> mySoundSource;
};

}  // namespace Tarvelo::Valvebash
