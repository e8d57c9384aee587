#pragma once
#include <cstddef>
#include <cstdint>

#include "engine/animation/Ease.h"
#include "engine/animation/TweenCallback.h"
#include "engine/math/Vec3.h"

namespace engine {

class Component;
class Object;

/// A handle to a tween: a move of an object's position over a duration, or a sequence of
/// tweens, intervals and callbacks. Tweens start by themselves and run in the frame's
/// animation step, before the animation controllers, in game time (they stand still while
/// the time scale is 0), also on inactive objects. A move takes its start position at its
/// first step, so moves appended one after another in a sequence chain. A tween whose object
/// is destroyed (or, with an owner, whose owner is) stops without calling anything more.
/// The handle is a plain value: once the tween completed or was killed it reads as inactive
/// and every call on it does nothing. Records are pooled: starting tweens allocates nothing.
///
/// ```
/// moveTween = engine::Tween::MoveY(GetObject(), slot.y, 0.4f, engine::Ease::OutBack)
///                 .SetOwner(this).OnComplete(engine::Delegate<void()>::Bind<&Enemy::EnemyReady>(this));
/// engine::Tween s = engine::Tween::Sequence().SetOwner(this);
/// s.AppendCallback([this] { state = Launching; }).Append(engine::Tween::Move(cap, a, 0.05f))
///     .AppendInterval(0.1f).Append(engine::Tween::Move(cap, b, 0.5f)).OnComplete([this] { state = Pumping; });
/// ```
class Tween {
public:
    Tween() = default;

    // Moves of the world position (Move*) or of the local position (LocalMove*), in seconds.
    static Tween Move(Object& object, Vec3 to, float duration, Ease ease = Ease::OutQuad);
    /// Moves one axis only; the others stay free for anything else to change.
    static Tween MoveX(Object& object, float to, float duration, Ease ease = Ease::OutQuad);
    static Tween MoveY(Object& object, float to, float duration, Ease ease = Ease::OutQuad);
    static Tween MoveZ(Object& object, float to, float duration, Ease ease = Ease::OutQuad);
    static Tween LocalMove(Object& object, Vec3 to, float duration, Ease ease = Ease::OutQuad);
    static Tween LocalMoveX(Object& object, float to, float duration, Ease ease = Ease::OutQuad);
    static Tween LocalMoveY(Object& object, float to, float duration, Ease ease = Ease::OutQuad);
    static Tween LocalMoveZ(Object& object, float to, float duration, Ease ease = Ease::OutQuad);
    /// An empty sequence; with a link it stops when that object is destroyed.
    static Tween Sequence(Object* link = nullptr);
    /// Kills every running tween started with that owner (see Kill).
    static void KillAll(const Component* owner, bool complete = false);
    /// Running tweens and sequences (those inside sequences not counted).
    static size_t ActiveCount();

    bool IsActive() const;
    /// Seconds from start to end (a sequence: of all it holds so far); 0 when inactive.
    float Duration() const;
    float Elapsed() const;

    // Set up right after making the tween, before it first runs.
    Tween& SetEase(Ease ease);
    /// The component that started it: KillAll(owner) ends it, and it stops when the owner is destroyed.
    Tween& SetOwner(Component* owner);
    /// Called once when it completes (not when killed without completing, nor when it stops
    /// because its object was destroyed).
    Tween& OnComplete(TweenCallback callback);

    // Building a sequence, before it first runs. The tween added must be new (not run yet,
    // not in another sequence); it is then run by the sequence only.
    /// Adds a tween at the end of the sequence.
    Tween& Append(Tween tween);
    /// Adds a tween at the start of the one added last, running beside it.
    Tween& Join(Tween tween);
    Tween& AppendInterval(float seconds);
    Tween& AppendCallback(TweenCallback callback);

    /// Stops now. With complete, first jumps to the end: moves reach their end positions, the
    /// sequence's remaining callbacks and the completion are called in order. A tween inside a
    /// sequence is killed with its sequence only.
    void Kill(bool complete = false);

    bool operator==(const Tween&) const = default;

private:
    friend class TweenSystem;
    static constexpr uint32_t kNone = UINT32_MAX;
    Tween(uint32_t index, uint32_t generation) : index_(index), generation_(generation) {}
    uint32_t index_ = kNone;
    uint32_t generation_ = 0;
};

}  // namespace engine
