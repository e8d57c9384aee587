#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Registry.h"
#include "engine/events/Delegate.h"
#include "engine/events/Event.h"
#include "engine/math/Vec3.h"

namespace Tarvelo::Deepline {

/// A mover: shifts its object by `direction` × the current speed every frame while `canMove`.
/// Speeds are world units per frame; from 0 the speed grows by `deltaSpeed` a frame up to the
/// target copied from `speed` before the first frame. The three world segments carry one each, and
/// so does every hazard. Nothing moves while the time scale is 0 (a paused game), and the pause
/// leaves `canMove` as it is. Game over stops it for good (a mover that is off at that moment does not hear it).
class TranslateSceneObject : public engine::Component {
public:
    /// Reports an object by its name (raised by DisabledSceneObject, from animations).
    using TranslateSceneObjectEvent = engine::Delegate<void(const std::string&)>;
    static engine::Event<const std::string&> disabledSceneObject;

    engine::Vec3 direction{};
    float speed = 0.0f;
    float deltaSpeed = 0.0f;
    bool canMove = false;

    /// One step of motion.
    void ChangePosition();
    /// Game over: never moves again.
    void GameOverEvent();
    /// The HUD's pause: nothing (the step itself stands still at time scale 0).
    void PauseEvent();
    /// Moves from now on, unless game over stopped it for good.
    void PlayTranslate();
    void StopTranslate();
    /// Raises disabledSceneObject with its own object's name.
    void DisabledSceneObject();

    float CurrentSpeed() const { return currentSpeed; }
    float FinalSpeed() const { return finalSpeed; }
    bool NeverMove() const { return neverMove; }

    static void Describe(engine::TypeBuilder<TranslateSceneObject>& b);

protected:
    void OnCreate() override;
    void OnDestroy() override;
    void OnFirstFrame() override;
    void OnUpdate() override;

private:
    static void Check(const TranslateSceneObject& t, engine::ValidationReport& report);
    void Subscribe(bool on);

    float currentSpeed = 0.0f;
    float finalSpeed = 0.0f;
    bool neverMove = false;
};

}  // namespace Tarvelo::Deepline
