#pragma once
#include <cstdint>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Registry.h"
#include "engine/events/Delegate.h"
#include "engine/events/Event.h"
#include "engine/time/Routine.h"

namespace engine {
class Animation;
class Body2D;
}  // namespace engine

namespace Tarvelo::Deepline {

/// The diver, on the object "Hero" with a dynamic Body2D under gravity, a sprite and an Animation
/// (bools "Fast", "Flote", "Crank"; triggers "Back", "Dead"). In the descent he sinks to the screen
/// limit and is held there while the world scrolls up; at the bottom he sinks into the crank zone
/// and onto the crank. After the crank (ChangeDirection) he floats up and is held near the top
/// while the world scrolls down, until the finish. Swipes right, left and up push him (the push
/// divided by the swipes made in quick succession) and lock swipes for `timeToTouch` seconds;
/// swipes are locked for the first 3 s. What happens to him is reported through static events.
/// Game over is final: a dead diver ignores swipes and does not move on his own.
class Character : public engine::Component {
public:
    using CharacterEvent = engine::Delegate<void()>;
    using CharacterEnemiesEvent = engine::Delegate<void(int32_t)>;
    static engine::Event<> isInCenter;
    static engine::Event<> isInMovementZone;
    static engine::Event<> isOnCrankZone;
    static engine::Event<> isOnCrank;
    static engine::Event<> isOffCrank;
    static engine::Event<> isOffCrankZone;
    static engine::Event<> finish;
    static engine::Event<int32_t> finalStageEvent;

    /// Seconds for which swipes stay locked after an accepted swipe (above 0).
    float timeToTouch = 0.0f;
    engine::Ref<engine::Animation> myAnimation;
    /// The ascent has begun.
    bool toUp = false;

    /// Where the crank holds him (x, y; his depth coordinate stays).
    static constexpr float kCrankX = -1.1f;
    static constexpr float kCrankY = -3.4f;

    void OnRightTouch();
    void OnLeftTouch();
    void OnUpSwipe();
    /// Descent swipe (direction 1 right, -1 left, 0 up).
    void OnTouch(int direction);
    /// Ascent swipe.
    void OnTouchToUp(int direction);
    /// Reverses him for the ascent.
    void ChangeDirection();
    /// The death reaction.
    void GameOverEvent();
    /// The world stopped: he sinks on to the crank zone.
    void IsOnCrackZoneStopWorld();
    static int32_t GetNumberOfString(std::string_view name);

    bool CanTouch() const { return canTouch; }
    bool InCenterNow() const { return InCenter; }
    bool InCrankZone() const { return inCrankZone; }
    int32_t ConsecutiveTouches() const { return counterOfConsecutivesTouches; }
    float VelocityOfCharacter() const { return velocityOfCharacter; }
    float ScreenLimit() const { return screenLimit; }
    bool Dead() const { return dead; }
    bool Finished() const { return finished; }

    static void Describe(engine::TypeBuilder<Character>& b);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnFirstFrame() override;
    void OnUpdate() override;
    void OnContactBegin(const engine::ContactInfo& contact) override;
    void OnTriggerBegin(const engine::ContactInfo& contact) override;
    void OnTriggerEnd(const engine::ContactInfo& contact) override;

private:
    static void Check(const Character& c, engine::ValidationReport& report);
    void Subscribe(bool on);
    void MoveToCenter();
    void MoveToCenterToUp();
    void ChangeVelocity();
    void Release();
    void Hold();
    void HoldVertically();
    void SetBool(const char* name, bool value);
    void SetTrigger(const char* name);
    engine::Routine ChangeCanTouch(float seconds);
    engine::Routine SubstractConsecutiveTouches();
    engine::Routine ChangeFlipYCorroutine(float seconds);
    engine::Routine ChangeSimulate();

    static void Raise(const engine::Event<>& e) {
        if (e.HasSubscribers()) e.Raise();
    }

    bool inCrankZone = false;
    bool InCenter = false;
    bool inMovementZone = false;
    engine::Ref<engine::Body2D> myBody;
    bool canTouch = false;
    int32_t counterOfConsecutivesTouches = 0;
    float velocityOfCharacter = 0.0f;
    float screenLimit = -2.0f;
    /// Set by the game over; nothing moves him on after it.
    bool dead = false;
    /// Set at the finish; swipes stay locked.
    bool finished = false;
};

}  // namespace Tarvelo::Deepline
