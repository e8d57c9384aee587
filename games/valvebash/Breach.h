#pragma once
#include <cstdint>

#include "basegames/whacamole/Spot.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Registry.h"
#include "engine/events/Event.h"
#include "engine/time/Routine.h"
#include "games/valvebash/BreachRepairMode.h"

namespace engine {
class Animation;
class Image;
class ParticleSystem;
}  // namespace engine

namespace Tarvelo::Valvebash {

class Huachicolero;

/// A breach in the pipeline, taken from the breach pool when a thief breaks the pipe. It leaks from
/// Activate until it is repaired (by `hitsToBeRepaired` taps or by holding a finger on it for
/// `holdDuration` seconds), shows the repair on a small bar, and announces the start and the end of
/// its leak with its leak multiplier, which the manager sums into the drain of the fuel bar. Its
/// animation controller has the bool "active" and one trigger per tap, "touched0", "touched1", ...
/// A breach opens once and closes once; taps and holds reach it only while it is open.
class Breach : public engine::Component {
public:
    using Spot = Kestro::BaseGames::WhacAmole::Spot;
    /// Callback of OnStartLeak and OnLeakFixed: the breach's leak multiplier.
    using StatusEvent = engine::Delegate<void(float)>;
    /// Raised when a breach opens.
    static engine::Event<float> OnStartLeak;
    /// Raised when a breach is repaired, once per opening.
    static engine::Event<float> OnLeakFixed;

    static void Describe(engine::TypeBuilder<Breach>& b);

    /// The running hold routine, if any (StartHolding keeps it here).
    engine::RoutineHandle holdRoutine;

    BreachRepairMode RepairMode() const { return repairMode; }
    /// Share of the fuel bar (0 to 1) that this breach drains at each drain tick.
    float LeakMultiplier() const { return leakMultiplier; }
    /// Whether it leaks: from Activate to Fixed.
    bool IsOpen() const { return open; }
    int32_t HitsCounter() const { return hitsCounter; }
    int32_t HitsToBeRepaired() const { return hitsToBeRepaired; }
    /// Seconds held so far (kept when a hold is interrupted).
    float RepairmentProgress() const { return repairmentProgress; }
    float HoldDuration() const { return holdDuration; }
    /// The thief that broke the pipe here (empty when the spot had none).
    Huachicolero* Thief() const { return thief.get(); }

    /// Opens the breach for the thief on the spot, at that thief's breach point (at the spot itself
    /// when no thief holds it): "active", splash and stones, no taps, no progress, empty bar, then
    /// OnStartLeak. Called by the manager after taking the breach from the pool and switching it on.
    void Activate(Spot& _spot);
    /// One repair tap, in Touch mode and while open: trigger "touched<n>", a marimba note by count
    /// and the ground sound, the bar filled to count / hitsToBeRepaired, closed at the last tap.
    void GetHitted();
    /// Closes an open breach: "active" off, frees the spot if the breaking thief still holds it,
    /// OnLeakFixed, and switches the scene object off (back to the pool). Traced as "repair <name>".
    void Fixed();
    /// The hold routine: fills the bar by the seconds held (game time) and closes the breach when
    /// they reach holdDuration. Does nothing on a closed breach.
    engine::Routine Holding();
    /// Starts Holding (stopping a hold already running) and keeps its handle in holdRoutine.
    void StartHolding();
    /// Stops the hold routine, if one runs; the progress is kept.
    void StopHolding();

protected:
    void OnCreate() override;

private:
    static void Check(const Breach& b, engine::ValidationReport& report);
    void ShowRepairImages(bool show);
    void SetRepairFill(float amount);

    BreachRepairMode repairMode = BreachRepairMode::Touch;
    engine::Ref<engine::ParticleSystem> splash;
    engine::Ref<engine::ParticleSystem> stones;
    engine::Ref<engine::Image> fullRepairImage;
    engine::Ref<engine::Image> emptyRepairImage;
    int32_t hitsToBeRepaired = 3;
    float leakMultiplier = 0.05f;
    float holdDuration = 1.5f;
    int32_t hitsCounter = 0;
    engine::Ref<engine::Animation> anim;
    engine::Ref<Spot> spot;
    engine::Ref<Huachicolero> thief;
    float repairmentProgress = 0.0f;
    bool open = false;
};

}  // namespace Tarvelo::Valvebash
