#include "games/deepline/TranslateSceneObject.h"

#include "engine/core/Object.h"
#include "engine/time/Time.h"
#include "framework/GameManager.h"
#include "shell/HUD.h"

namespace Tarvelo::Deepline {

engine::Event<const std::string&> TranslateSceneObject::disabledSceneObject;

void TranslateSceneObject::Describe(engine::TypeBuilder<TranslateSceneObject>& b) {
    b.Field("direction", &TranslateSceneObject::direction);
    b.Field("speed", &TranslateSceneObject::speed);
    b.Field("deltaSpeed", &TranslateSceneObject::deltaSpeed);
    b.Field("canMove", &TranslateSceneObject::canMove);
    b.Operation("PlayTranslate", &TranslateSceneObject::PlayTranslate);
    b.Operation("StopTranslate", &TranslateSceneObject::StopTranslate);
    b.Operation("DisabledSceneObject", &TranslateSceneObject::DisabledSceneObject);
    b.Validate(&TranslateSceneObject::Check);
}

void TranslateSceneObject::Check(const TranslateSceneObject& t, engine::ValidationReport& report) {
    // At 0 a mover never leaves its standing start.
    if (!(t.deltaSpeed > 0.0f)) report.Fail("deltaSpeed", "the speed added per frame must be above 0");
    if (t.speed < 0.0f) report.Fail("speed", "must not be negative");
}

void TranslateSceneObject::Subscribe(bool on) {
    auto toggle = [on](auto& event, auto handler) {
        if (on) event.Subscribe(handler);
        else event.Unsubscribe(handler);
    };
    toggle(Kestro::GameManager::gameOverEvent,
           Kestro::GameManager::GameManagerEvent::Bind<&TranslateSceneObject::GameOverEvent>(this));
    toggle(Tarvelo::Common::HUD::pauseEvent, engine::Delegate<void()>::Bind<&TranslateSceneObject::PauseEvent>(this));
}

// Pooled hazards are switched on and off all through a dive: the subscriptions live with the
// component (a change of an event's list allocates), and a mover that is off ignores the events.
void TranslateSceneObject::OnCreate() { Subscribe(true); }
void TranslateSceneObject::OnDestroy() { Subscribe(false); }

void TranslateSceneObject::OnFirstFrame() {
    currentSpeed = 0.0f;
    finalSpeed = speed;
}

void TranslateSceneObject::OnUpdate() {
    // Per-frame steps run while paused; a mover must not.
    if (canMove && engine::Time::TimeScale() > 0.0f) ChangePosition();
}

void TranslateSceneObject::ChangePosition() {
    if (finalSpeed == speed && currentSpeed < finalSpeed) currentSpeed += deltaSpeed;
    else currentSpeed = finalSpeed;
    engine::Object& o = GetObject();
    o.SetPosition(o.Position() + direction * currentSpeed);
}

void TranslateSceneObject::GameOverEvent() {
    if (!IsOnAndEnabled()) return;
    neverMove = true;
    canMove = false;
}

void TranslateSceneObject::PauseEvent() {
    // Toggling canMove here would make a stopped mover run through the pause and could carry the
    // world away at the crank; the time scale already holds every mover still.
}

void TranslateSceneObject::PlayTranslate() {
    if (!neverMove) canMove = true;
}

void TranslateSceneObject::StopTranslate() { canMove = false; }

void TranslateSceneObject::DisabledSceneObject() {
    if (disabledSceneObject.HasSubscribers()) disabledSceneObject.Raise(GetObject().Name());
}

ENGINE_REGISTER_COMPONENT(TranslateSceneObject, "Tarvelo.Deepline.TranslateSceneObject");

}  // namespace Tarvelo::Deepline
