#pragma once
#include <vector>

#include "engine/animation/Animation.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Registry.h"
#include "engine/time/Routine.h"
#include "shell/GameImage.h"
#include "shell/TypeOfGame.h"

namespace Tarvelo::Common {

/// The game chooser: the wheel `tubos` carries the three games at 0, 120 and 240 degrees about its
/// z axis and turns by 120 degrees, in 10-degree steps `rotateSpeed` seconds apart, on every left
/// (+120) or right (-120) swipe of the input hub; when a turn ends the card of the game in front is
/// the one shown. Every swipe logs its name and plays the interface sound engranaje; a swipe that
/// arrives while a turn runs changes nothing else. Before its first frame it shows card 0, starts
/// the menu music unless music is playing, and opens the transition.
class MainMenu : public engine::Component {
public:
    /// Degrees of one turn and of one step of it.
    static constexpr float kTurn = 120.0f;
    static constexpr float kStep = 10.0f;

    /// The menu's own animations; InitButton sets its trigger "UpInicio".
    engine::Ref<engine::Animation> myAnimation;
    /// The wheel; only its z angle changes.
    engine::Ref<engine::Object> tubos;
    /// Seconds of game time between two 10-degree steps of a turn.
    float rotateSpeed = 0.02f;
    /// The cards, by TypeOfGame value: entries 0, 1 and 2 are used (at least three, checked at load).
    std::vector<engine::Ref<GameImage>> myGameImage;
    /// The game the last swipe chose: the card shown when the turn ends.
    TypeOfGame typeOfGame = TypeOfGame::Tarvelo;

    /// Called by scene data (a button): sets the trigger "UpInicio".
    void InitButton();
    /// One turn of the wheel: +120 degrees (left) or -120 degrees (right).
    void OnLeftSwipe();
    void OnRightSwipe();
    /// Hides cards 0, 1 and 2, then shows the card at index `type`.
    void ChangeGameImage(TypeOfGame type);
    /// True from a swipe until its turn has snapped to a rest position.
    bool IsTurning() const { return turning_; }
    /// The wheel's z angle in degrees, in [0, 360) except that an angle within a degree below a full
    /// turn reads as slightly negative (just below 0, never just below 360); 0 without a wheel.
    float WheelAngle() const;

    static void Describe(engine::TypeBuilder<MainMenu>& b);

protected:
    /// Subscribes OnLeftSwipe to the hub's onLeftSwipe, then OnRightSwipe to onRightSwipe.
    void OnEnable() override;
    /// Shows card 0 (hides 1 and 2), plays bensound_happyrock unless music is playing, opens the
    /// transition.
    void OnFirstFrame() override;
    /// Unsubscribes the two handlers, then stops the music channel; a turn under way stops where it is.
    void OnDisable() override;

private:
    static void Check(const MainMenu& m, engine::ValidationReport& report);
    /// Steps the wheel towards `limit` degrees, then snaps it there and shows the chosen card.
    engine::Routine RotateLeftCorroutine(float limit);
    engine::Routine RotateRightCorroutine(float limit);
    /// Turns the wheel by `degrees` about its own z axis.
    void Step(float degrees);
    /// The wheel's rotation becomes its x and y angles with z = `limit`; then the chosen card shows.
    void Snap(float limit);
    /// The log line, the sound, and whether a new turn may start.
    bool BeginSwipe(const char* line);
    void ChangeGameImageOperation(TypeOfGame type) { ChangeGameImage(type); }

    bool turning_ = false;
    engine::RoutineHandle turn_{};
};

}  // namespace Tarvelo::Common
