/*
 * Drives the diver by switching the locks on his physics body and pushing it. Each frame OnUpdate
 * picks the descent or the ascent mover from toUp, while swipe and game-over events and trigger
 * contacts change the flags those movers read. A swipe clears canTouch and starts one routine that
 * gives it back and another that clears the swipe count, so the timing lives in routines and not
 * in OnUpdate. ChangeDirection is the one switch from descent to ascent, and once dead is set the
 * handlers and movers return early or leave the body alone.
 */
#include "games/deepline/Character.h"

#include <string>

#include "engine/animation/Animation.h"
#include "engine/core/Object.h"
#include "engine/data/Log.h"
#include "engine/physics/Body2D.h"
#include "engine/physics/ContactInfo.h"
#include "engine/render/Sprite.h"
#include "framework/GameManager.h"
#include "framework/input/StandardInput.h"
#include "framework/sound/SoundManager.h"
#include "games/deepline/World.h"
#include "games/deepline/ZoneName.h"

namespace Tarvelo::Deepline {

// Static events belong to the class, so a listener can subscribe without a reference to the diver.
// They also outlive him, so listeners must unsubscribe themselves.
engine::Event<> Character::isInCenter;
engine::Event<> Character::isInMovementZone;
engine::Event<> Character::isOnCrankZone;
engine::Event<> Character::isOnCrank;
engine::Event<> Character::isOffCrank;
engine::Event<> Character::isOffCrankZone;
engine::Event<> Character::finish;
engine::Event<int32_t> Character::finalStageEvent;

namespace {

constexpr float kStartLock = 3.0f;
constexpr float kPushX = 3.0f;
constexpr float kPushY = 8.0f;
// Just below the crank's height of -3.4, so that MoveToCenter does not hold him before he has sunk
// to the crank.
constexpr float kStopWorldLimit = -3.5f;
constexpr float kDipVelocity = -5.0f;
// Added once per call of ChangeVelocity, thus per frame, without scaling by frame time.
constexpr float kRise = 0.2f;
constexpr float kHoldAbove = 2.0f;
constexpr float kDeathJump = 5.0f;
constexpr float kFlipDelay = 0.8f;
constexpr double kUnsimulateDelay = 0.5;

}  // namespace

int32_t Character::GetNumberOfString(std::string_view name) { return ZoneNumber(name); }

void Character::Describe(engine::TypeBuilder<Character>& b) {
    b.Field("timeToTouch", &Character::timeToTouch);
    b.Field("myAnimation", &Character::myAnimation).Required();
    b.Field("toUp", &Character::toUp);
    b.Operation("ChangeDirection", &Character::ChangeDirection);
    b.Validate(&Character::Check);
}

void Character::Check(const Character& c, engine::ValidationReport& report) {
    // Written as a negated comparison so that NaN is refused as well as zero and negative values.
    if (!(c.timeToTouch > 0.0f)) report.Fail("timeToTouch", "seconds of the swipe lock must be above 0");
    const engine::Body2D* body = c.GetObject().FindComponent<engine::Body2D>();
    if (!body || body->BodyType() != engine::BodyKind::Dynamic) {
        report.Fail("", "needs a dynamic Body2D on its own object (listed before it): the diver sinks under gravity");
    }
}

void Character::Subscribe(bool on) {
    using S = Kestro::StandardInput;
    using D = engine::Delegate<void()>;
    // One list serves both directions, so whatever is subscribed is also unsubscribed. The events
    // are static and would otherwise go on calling a component that is disabled or gone.
    auto toggle = [on](auto& event, auto handler) {
        if (on) event.Subscribe(handler);
        else event.Unsubscribe(handler);
    };
    toggle(S::onRightSwipe, D::Bind<&Character::OnRightTouch>(this));
    toggle(S::onLeftSwipe, D::Bind<&Character::OnLeftTouch>(this));
    toggle(S::onUpSwipe, D::Bind<&Character::OnUpSwipe>(this));
    toggle(Kestro::GameManager::gameOverEvent, D::Bind<&Character::GameOverEvent>(this));
    toggle(World::isOnCrankZone, D::Bind<&Character::IsOnCrackZoneStopWorld>(this));
}

void Character::OnEnable() {
    Subscribe(true);
    myBody = engine::Ref<engine::Body2D>(FindComponent<engine::Body2D>());
}

void Character::OnDisable() { Subscribe(false); }

void Character::OnFirstFrame() {
    canTouch = false;
    InCenter = false;
    inMovementZone = false;
    // Swipes open only when this routine ends. Until then MoveToCenter sees canTouch false and
    // lets him sink without holding him.
    StartRoutine(ChangeCanTouch(kStartLock));
    counterOfConsecutivesTouches = 0;
}

void Character::OnUpdate() {
    if (dead) return;
    if (!toUp) {
        // Once he is held in the centre the descent mover rests. A swipe outside the crank zone
        // clears InCenter and sets it going again.
        if (!InCenter) MoveToCenter();
    } else {
        MoveToCenterToUp();
    }
}

// Frees movement on both axes but keeps him upright. It comes before a push, because a body whose
// position is locked would not answer to it.
void Character::Release() {
    if (engine::Body2D* b = myBody.get()) b->SetConstraints(engine::BodyLocks::LockRotation);
}
void Character::Hold() {
    if (engine::Body2D* b = myBody.get()) b->SetConstraints(engine::BodyLocks::LockAll);
}
void Character::HoldVertically() {
    // Only the vertical position: rotation stays free, as the body's settings leave it.
    if (engine::Body2D* b = myBody.get()) b->SetConstraints(engine::BodyLocks::LockY);
}
void Character::SetBool(const char* name, bool value) {
    if (engine::Animation* a = myAnimation.get()) a->SetBool(name, value);
}
void Character::SetTrigger(const char* name) {
    if (engine::Animation* a = myAnimation.get()) a->SetTrigger(name);
}

void Character::OnRightTouch() {
    if (toUp) OnTouchToUp(1);
    else OnTouch(1);
}
void Character::OnLeftTouch() {
    if (toUp) OnTouchToUp(-1);
    else OnTouch(-1);
}
void Character::OnUpSwipe() {
    if (toUp) OnTouchToUp(0);
    else OnTouch(0);
}

void Character::OnTouch(int direction) {
    if (!canTouch || dead) return;
    SetTrigger("Back");
    counterOfConsecutivesTouches += 1;
    // Has to be read before the next line clears InCenter: only a push from the held position
    // starts the fast animation.
    if (InCenter) SetBool("Fast", true);
    // Inside the crank zone InCenter is kept, so a diver who was held does not fall back under
    // MoveToCenter, which sets the body's locks itself.
    if (!inCrankZone) InCenter = false;
    Release();
    canTouch = false;
    const float n = static_cast<float>(counterOfConsecutivesTouches);
    // The count was raised above, so n is at least 1. A first swipe right gives (3, 8), a second
    // one left (-1.5, 4), and a third one up (0, 2.67).
    if (engine::Body2D* b = myBody.get()) b->AddImpulse(engine::Vec2{kPushX * direction, kPushY} * (1.0f / n));
    StartRoutine(ChangeCanTouch(timeToTouch));
    StartRoutine(SubstractConsecutiveTouches());
}

void Character::OnTouchToUp(int direction) {
    if (!canTouch || dead) return;
    engine::Body2D* b = myBody.get();
    if (b) b->SetSimulated(true);
    SetBool("Fast", false);
    InCenter = false;
    counterOfConsecutivesTouches += 1;
    Release();
    // Each ascent swipe makes him dip first: ChangeVelocity starts from -5 and brings him back to
    // rising after about 25 frames.
    velocityOfCharacter = kDipVelocity;
    canTouch = false;
    const float n = static_cast<float>(counterOfConsecutivesTouches);
    // No vertical part here, since ChangeVelocity overwrites the vertical velocity every frame. An
    // up swipe (direction 0) therefore only causes the dip.
    if (b) b->AddImpulse(engine::Vec2{kPushX * direction, 0.0f} * (1.0f / n));
    StartRoutine(ChangeCanTouch(timeToTouch));
    StartRoutine(SubstractConsecutiveTouches());
}

void Character::MoveToCenter() {
    const float y = GetObject().Position().y;
    // With the starting limit of -2 this holds above -1. The flag keeps the event to one raise
    // until ChangeCanTouch clears it, so it can be raised again after each swipe lock.
    if (y > screenLimit + 1.0f && !inMovementZone) {
        inMovementZone = true;
        Raise(isInMovementZone);
        return;
    }
    // While swipes are locked he is not caught even at or below the limit, so a fresh push can
    // carry him away before he is held again.
    if (y > screenLimit || !canTouch) {
        Release();
        return;
    }
    Hold();
    InCenter = true;
    SetBool("Fast", false);
    Raise(isInCenter);
}

void Character::ChangeVelocity() {
    // The test comes before the step, so the speed settles slightly above 1 and is not clamped to
    // it.
    if (velocityOfCharacter <= 1.0f) velocityOfCharacter += kRise;
    if (velocityOfCharacter > 0.0f) {
        engine::Animation* a = myAnimation.get();
        if (a && !a->GetBool("Fast")) a->SetBool("Fast", true);
    }
    // Only the vertical speed is replaced; the sideways speed from a swipe is kept.
    if (engine::Body2D* b = myBody.get()) b->SetVelocity({b->Velocity().x, velocityOfCharacter});
}

void Character::MoveToCenterToUp() {
    if (engine::Body2D* b = myBody.get()) b->SetSimulated(true);
    // Undoes last frame's hold so that the new velocity can act. If he is still high enough, the
    // hold below is set again in the same call.
    Release();
    ChangeVelocity();
    const float y = GetObject().Position().y;
    // Below 0 the event is raised every frame. From 0 up it is raised once, until ChangeCanTouch
    // clears the flag.
    if (y < 0.0f || !inMovementZone) {
        inMovementZone = true;
        Raise(isInMovementZone);
        return;
    }
    if (canTouch && y > kHoldAbove) {
        engine::Log::Write("MoveToCenterToUp 1");
        Hold();
    }
}

// The movement turns round with the next update, but the sprite is flipped only 0.8 s later, by
// the routine.
void Character::ChangeDirection() {
    StartRoutine(ChangeFlipYCorroutine(kFlipDelay));
    toUp = true;
    SetBool("Fast", true);
    SetBool("Flote", false);
}

void Character::GameOverEvent() {
    if (dead) return;
    // Set first, so that a repeated game over and the later contacts, swipes and updates are
    // ignored.
    dead = true;
    Kestro::Sound::SoundManager* s = Kestro::Sound::SoundManager::Instance;
    if (s && !s->IsDestroyed()) s->OnPlayOneShootSFX(SoundEnumSFX::electric3);
    engine::Body2D* b = myBody.get();
    if (b) b->SetSimulated(true);
    SetTrigger("Dead");
    // Simulation must be on and the position unlocked before the upward impulse, or a diver held
    // at the limit or on the crank would not jump. ChangeSimulate then stops the body half a
    // second later.
    Release();
    if (b) b->AddImpulse({0.0f, kDeathJump});
    StartRoutine(ChangeSimulate());
}

void Character::IsOnCrackZoneStopWorld() {
    screenLimit = kStopWorldLimit;
    // Lowering the limit alone would not free a diver already held, because OnUpdate skips
    // MoveToCenter while InCenter is set.
    if (!dead) Release();
}

void Character::OnContactBegin(const engine::ContactInfo&) {
    if (!dead) Release();
}

void Character::OnTriggerBegin(const engine::ContactInfo& contact) {
    if (dead) return;
    const std::string& tag = contact.OtherTag();
    if (tag == "EnemyZone") {
        const std::string& name = contact.OtherName();
        if (name.find("FinalStage") != std::string::npos && finalStageEvent.HasSubscribers()) {
            finalStageEvent.Raise(GetNumberOfString(name));
        }
        // Renamed after the name has been read, so a second entry no longer matches "FinalStage".
        // This happens for each enemy zone, whether or not anyone listens.
        if (engine::Object* zone = contact.otherObject) zone->SetName("used");
    } else if (tag == "CrankZone") {
        // On the way up he passes the crank's triggers again and must not be caught by them.
        if (toUp) return;
        Raise(isOnCrankZone);
        inCrankZone = true;
        HoldVertically();
        SetBool("Flote", true);
    } else if (tag == "OnCrank") {
        if (toUp) return;
        Raise(isOnCrank);
        Hold();
        SetBool("Crank", true);
        engine::Object& o = GetObject();
        o.SetPosition({kCrankX, kCrankY, o.Position().z});
    } else if (tag == "Finish") {
        Raise(finish);
        canTouch = false;
        // Tells a ChangeCanTouch routine that is still waiting not to unlock swipes after the
        // finish.
        finished = true;
    }
}

// Unlike the entry, leaving is handled in the ascent too, which clears the animation flags and the
// locks as he floats away from the crank.
void Character::OnTriggerEnd(const engine::ContactInfo& contact) {
    if (dead) return;
    const std::string& tag = contact.OtherTag();
    if (tag == "CrankZone") {
        Release();
        Raise(isOffCrankZone);
        SetBool("Flote", false);
    } else if (tag == "OnCrank") {
        Release();
        Raise(isOffCrank);
        SetBool("Crank", false);
    }
}

engine::Routine Character::ChangeCanTouch(float seconds) {
    co_await engine::Wait(seconds);
    // After the finish swipes stay locked.
    if (finished) co_return;
    canTouch = true;
    // Lets the movers report the movement zone again after this lock.
    inMovementZone = false;
}

engine::Routine Character::SubstractConsecutiveTouches() {
    // With timeToTouch at 0.5 the count drops to 0 in one go 1.5 s after the swipe, later swipes
    // included. The next push then has full strength.
    co_await engine::Wait(3.0 * timeToTouch);
    while (counterOfConsecutivesTouches > 0) counterOfConsecutivesTouches -= 1;
}

engine::Routine Character::ChangeFlipYCorroutine(float seconds) {
    co_await engine::Wait(seconds);
    if (engine::Sprite* s = FindComponent<engine::Sprite>()) s->flipY = true;
}

engine::Routine Character::ChangeSimulate() {
    co_await engine::Wait(kUnsimulateDelay);
    if (engine::Body2D* b = myBody.get()) b->SetSimulated(false);
}

ENGINE_REGISTER_COMPONENT(Character, "Tarvelo.Deepline.Character");

}  // namespace Tarvelo::Deepline
