/*
 * Ties an object to a Box2D body and keeps their poses in agreement. EnsureBody makes the body
 * switched off, and ApplyEnabled switches it on and off afterwards. BeforeStep has to run before
 * Box2D steps and AfterStep after it: the first pushes moves made by code into the body, the
 * second writes simulated motion back to the object. pose_ and the last body position and angle
 * tell these two sources of motion apart. Settings are kept in fields, so they can be changed
 * before a body exists, and are handed to the body once it does.
 */
#include "engine/physics/Rigidbody2D.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Object.h"
#include "engine/data/Log.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsSystem.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(Rigidbody2D, "Rigidbody2D");

namespace {

// Angular velocity is in degrees per second in this component and in radians per second in Box2D:
// 180 becomes about 3.14159.
constexpr float kDegToRad = 3.14159265358979f / 180.0f;
constexpr float kRadToDeg = 180.0f / 3.14159265358979f;

b2BodyType ToBox2D(RigidbodyType2D t) {
    switch (t) {
        case RigidbodyType2D::Kinematic: return b2_kinematicBody;
        case RigidbodyType2D::Static: return b2_staticBody;
        case RigidbodyType2D::Dynamic: break;
    }
    return b2_dynamicBody;
}

void Check(const Rigidbody2D& rb, ValidationReport& report) {
    // The negated comparison also refuses NaN.
    if (!(rb.Mass() > 0.0f)) report.Fail("mass", "must be above 0, found " + std::to_string(rb.Mass()));
    if (rb.LinearDrag() < 0.0f) report.Fail("linearDrag", "must not be negative");
    if (rb.AngularDrag() < 0.0f) report.Fail("angularDrag", "must not be negative");
}

bool Finite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

/// Colliders gathered while the body changes hands (reused: no allocation once grown).
std::vector<Collider2D*>& Scratch() {
    // One list shared by all bodies, so two gathering loops must not nest: the inner clear would
    // pull the elements from under the outer loop.
    static std::vector<Collider2D*> scratch;
    return scratch;
}

}  // namespace

void Rigidbody2D::Describe(TypeBuilder<Rigidbody2D>& b) {
    b.Field("bodyType", &Rigidbody2D::bodyType_)
        .Field("gravityScale", &Rigidbody2D::gravityScale_)
        .Field("mass", &Rigidbody2D::mass_)
        .Field("linearDrag", &Rigidbody2D::linearDrag_)
        .Field("angularDrag", &Rigidbody2D::angularDrag_)
        .Field("freezeRotation", &Rigidbody2D::freezeRotation_)
        .Field("freezePositionX", &Rigidbody2D::freezePositionX_)
        .Field("freezePositionY", &Rigidbody2D::freezePositionY_)
        .Field("simulated", &Rigidbody2D::simulated_)
        .Field("velocity", &Rigidbody2D::velocity_)
        .Field("angularVelocity", &Rigidbody2D::angularVelocity_);
    b.Validate(&Check);
}

// ---------------------------------------------------------------------------
// Lifecycle

b2Body* Rigidbody2D::EnsureBody() {
    // Safe to repeat: a body that exists is returned as it is. Without a running system the result
    // is null and the fields keep their values for a later call.
    if (body_) return body_;
    system_ = PhysicsSystem::Current();
    if (!system_) return nullptr;
    pose_.Capture(GetObject());
    b2BodyDef def;
    def.type = ToBox2D(bodyType_);
    def.position.Set(pose_.position.x, pose_.position.y);
    def.angle = pose_.angle;
    def.linearVelocity.Set(velocity_.x, velocity_.y);
    def.angularVelocity = angularVelocity_ * kDegToRad;
    def.gravityScale = gravityScale_;
    def.linearDamping = linearDrag_;
    def.angularDamping = angularDrag_;
    def.fixedRotation = freezeRotation_;
    def.enabled = false;  // switched on with the component
    body_ = system_->CreateBody(def);
    // Start from the pose the body was made with, so AfterStep writes nothing back until the body
    // really moves.
    lastBodyPosition_ = {def.position.x, def.position.y};
    lastBodyAngle_ = def.angle;
    ApplySettings();
    system_->Register(*this);
    return body_;
}

b2Body* Rigidbody2D::TriggerBody() {
    if (!body_) return nullptr;
    if (bodyType_ == RigidbodyType2D::Dynamic) return body_;
    if (!triggerBody_) {
        // Box2D lets shapes meet only when one body is dynamic: a weightless dynamic companion
        // that copies this body's motion carries the triggers, so they meet static shapes too.
        b2BodyDef def;
        def.type = b2_dynamicBody;
        def.position = body_->GetPosition();
        def.angle = body_->GetAngle();
        def.gravityScale = 0.0f;
        // BeforeStep copies the main body's motion in before each step, so the companion has to
        // stay awake to keep reporting contacts.
        def.allowSleep = false;
        def.enabled = body_->IsEnabled();
        triggerBody_ = system_->CreateBody(def);
    }
    return triggerBody_;
}

void Rigidbody2D::OnEnable() {
    if (!EnsureBody()) return;
    ApplyEnabled();
    // Colliders below that joined another body (or made their own) before this one existed move over.
    std::vector<Collider2D*>& scratch = Scratch();
    scratch.clear();
    GetObject().GetComponentsInChildren<Collider2D>(scratch, false);
    for (Collider2D* c : scratch) {
        if (!c->attached_ || c->rigidbody_ == this || !c->IsActiveAndEnabled()) continue;
        // With nested bodies, a collider whose own lookup finds another body stays with that one.
        if (c->GetObject().GetComponentInParent<Rigidbody2D>() != this) continue;
        c->Detach(false);
        c->Attach();
    }
    scratch.clear();
}

void Rigidbody2D::OnDisable() {
    // The body is switched off, not destroyed, so enabling again reuses it.
    if (body_) ApplyEnabled();
}

void Rigidbody2D::OnDestroy() {
    if (!body_) return;
    // Colliders that stay (only this component goes) join the next body up or make their own.
    std::vector<Collider2D*>& scratch = Scratch();
    // A copy is needed: Detach takes colliders out of colliders_, and the list is used again after
    // the body is gone.
    scratch.assign(colliders_.begin(), colliders_.end());
    for (Collider2D* c : scratch) c->Detach(true);
    system_->Unregister(*this);
    system_->DestroyBody(triggerBody_);
    system_->DestroyBody(body_);
    // Both pointers are cleared before colliders attach again, so none can be given a destroyed
    // body.
    triggerBody_ = nullptr;
    body_ = nullptr;
    for (Collider2D* c : scratch) {
        if (c->IsActiveAndEnabled() && !c->IsDestroyed()) c->Attach();
    }
    scratch.clear();
}

// Needs an existing body; callers check body_ first.
void Rigidbody2D::ApplyEnabled() {
    const bool on = WantsEnabled();
    if (body_->IsEnabled() == on) return;
    if (!on) {
        // Switching a Box2D body off ends its contacts at once, so this guard has to stay alive
        // until both bodies are off.
        PhysicsSystem::Leaving leaving(system_, nullptr, this);
        body_->SetEnabled(false);
        if (triggerBody_) triggerBody_->SetEnabled(false);
        return;
    }
    // The object may have moved while the body was off.
    pose_.Capture(GetObject());
    const b2Vec2 p(pose_.position.x, pose_.position.y);
    body_->SetTransform(p, pose_.angle);
    lastBodyPosition_ = {p.x, p.y};
    lastBodyAngle_ = pose_.angle;
    body_->SetEnabled(true);
    body_->SetAwake(true);
    if (triggerBody_) {
        triggerBody_->SetTransform(p, pose_.angle);
        triggerBody_->SetEnabled(true);
    }
}

void Rigidbody2D::FollowWhileOff() {
    // Acts only while the body is off; BeforeStep handles enabled ones. Position() reads the body,
    // so without this it would go stale when the object moves.
    if (!body_ || body_->IsEnabled() || !pose_.Moved(GetObject())) return;
    pose_.Capture(GetObject());
    const b2Vec2 p(pose_.position.x, pose_.position.y);
    body_->SetTransform(p, pose_.angle);
    if (triggerBody_) triggerBody_->SetTransform(p, pose_.angle);
    lastBodyPosition_ = {p.x, p.y};
    lastBodyAngle_ = pose_.angle;
}

void Rigidbody2D::ApplySettings() {
    if (!body_) return;
    body_->SetGravityScale(gravityScale_);
    body_->SetLinearDamping(linearDrag_);
    body_->SetAngularDamping(angularDrag_);
    body_->SetFixedRotation(freezeRotation_);
    // A weightless dynamic body is one that game code places by hand: Box2D would put it to sleep
    // once it rests, and a sleeping body stops reporting contacts.
    body_->SetSleepingAllowed(!(bodyType_ == RigidbodyType2D::Dynamic && gravityScale_ == 0.0f));
    if (!body_->IsSleepingAllowed()) body_->SetAwake(true);
    // Has to come last: when SetFixedRotation changes the flag, Box2D recomputes the mass from the
    // fixtures and drops the configured one.
    ApplyMass();
}

// Lets Box2D work out mass, centre and inertia from the fixtures, then rescales them to mass_.
// Bodies that are not dynamic have no mass to set.
void Rigidbody2D::ApplyMass() {
    if (!body_ || bodyType_ != RigidbodyType2D::Dynamic) return;
    body_->ResetMassData();
    b2MassData shape{};
    body_->GetMassData(&shape);
    b2MassData md{};
    md.mass = mass_;
    if (shape.mass > 0.0f) {
        // Keep the shapes' centre and spread, scaled to the configured mass.
        const float c2 = b2Dot(shape.center, shape.center);
        // Box2D gives and takes inertia about the body origin, so the centre's share is removed
        // before scaling and added back after. With shape mass 2, centre (1,0), I 3 and mass_ 4:
        // the central part is 3 - 2 = 1, scaled to 2, and md.I is 2 + 4 = 6.
        const float centralI = shape.I - shape.mass * c2;
        md.center = shape.center;
        md.I = centralI * (mass_ / shape.mass) + mass_ * c2;
    } else {
        md.center.SetZero();
        // With no inertia Box2D leaves the body unturned by torques and contacts.
        md.I = 0.0f;
    }
    body_->SetMassData(&md);
}

void Rigidbody2D::Attach(Collider2D& c) {
    // Each collider is listed once, so SetBodyType remakes its fixtures once.
    if (std::find(colliders_.begin(), colliders_.end(), &c) == colliders_.end()) colliders_.push_back(&c);
}

void Rigidbody2D::Detach(Collider2D& c) {
    colliders_.erase(std::remove(colliders_.begin(), colliders_.end(), &c), colliders_.end());
}

// ---------------------------------------------------------------------------
// The step

void Rigidbody2D::BeforeStep() {
    if (!body_ || !body_->IsEnabled()) return;
    const Object& o = GetObject();
    if (pose_.Moved(o)) {
        // Moved by code: a teleport, which also wakes what it lands on.
        pose_.Capture(o);
        const b2Vec2 p(pose_.position.x, pose_.position.y);
        body_->SetTransform(p, pose_.angle);
        lastBodyPosition_ = {p.x, p.y};
        lastBodyAngle_ = pose_.angle;
        // A static body does not simulate, so its neighbours are woken instead; a box asleep on a
        // platform that was moved away would otherwise keep hanging there.
        if (bodyType_ == RigidbodyType2D::Static) system_->WakeAround(body_);
        else body_->SetAwake(true);
    }
    if (freezePositionX_ || freezePositionY_) {
        const b2Vec2 p = body_->GetPosition();
        // Taken after the teleport above, so code can still place a frozen body; only the
        // simulation is held back.
        lock_ = {p.x, p.y};
        b2Vec2 v = body_->GetLinearVelocity();
        if (freezePositionX_) v.x = 0.0f;
        if (freezePositionY_) v.y = 0.0f;
        body_->SetLinearVelocity(v);
    }
    if (triggerBody_) {
        const b2Transform& t = body_->GetTransform();
        const b2Transform& c = triggerBody_->GetTransform();
        // Moved only when the poses differ; the velocities below then carry the companion along
        // during the step.
        if (!(t.p == c.p) || t.q.s != c.q.s || t.q.c != c.q.c) triggerBody_->SetTransform(t.p, body_->GetAngle());
        triggerBody_->SetLinearVelocity(body_->GetLinearVelocity());
        triggerBody_->SetAngularVelocity(body_->GetAngularVelocity());
    }
}

void Rigidbody2D::AfterStep() {
    if (!body_ || !body_->IsEnabled() || bodyType_ == RigidbodyType2D::Static) return;
    b2Vec2 p = body_->GetPosition();
    const float a = body_->GetAngle();
    if (freezePositionX_ || freezePositionY_) {
        const b2Vec2 before = p;
        // Contacts can push the body along a frozen axis even though it began the step with no
        // speed there. With X frozen at 3, a step ending at (3.2, 0.9) is put back to (3, 0.9),
        // and the speed gained on X is dropped.
        if (freezePositionX_) p.x = lock_.x;
        if (freezePositionY_) p.y = lock_.y;
        if (!(before == p)) body_->SetTransform(p, a);
        b2Vec2 v = body_->GetLinearVelocity();
        if (freezePositionX_) v.x = 0.0f;
        if (freezePositionY_) v.y = 0.0f;
        body_->SetLinearVelocity(v);
    }
    // A body that did not move leaves its object untouched. The comparison is exact, so even the
    // smallest motion is written back.
    if (p.x == lastBodyPosition_.x && p.y == lastBodyPosition_.y && a == lastBodyAngle_) return;
    Object& o = GetObject();
    // The 2D body knows no depth, so the object keeps its z.
    o.SetPosition({p.x, p.y, o.Position().z});
    if (a != lastBodyAngle_) o.SetRotation(pose_.RotationFor(a));
    // Records the pose just written, so the next BeforeStep does not take it for a move by code
    // and teleport the body.
    pose_.Follow(o, a);
    lastBodyPosition_ = {p.x, p.y};
    lastBodyAngle_ = a;
}

// ---------------------------------------------------------------------------
// Settings

void Rigidbody2D::SetBodyType(RigidbodyType2D type) {
    if (type == bodyType_) return;
    bodyType_ = type;
    if (!body_) return;
    // Fixtures are removed before the type changes and the companion goes, then made again with
    // bodyType_ already updated, so TriggerBody answers for the new type. The guard covers the
    // whole exchange to keep contacts open. ApplySettings follows because the mass is computed
    // from the new fixtures.
    PhysicsSystem::Remaking remaking(system_);
    for (Collider2D* c : colliders_) c->DestroyFixtures();
    body_->SetType(ToBox2D(type));
    if (type == RigidbodyType2D::Dynamic && triggerBody_) {
        system_->DestroyBody(triggerBody_);
        triggerBody_ = nullptr;
    }
    for (Collider2D* c : colliders_) c->CreateFixtures();
    ApplySettings();
}

void Rigidbody2D::SetGravityScale(float scale) {
    if (!std::isfinite(scale)) {
        Log::Error(GetObject().Path() + " Rigidbody2D: gravityScale must be a finite number");
        return;
    }
    gravityScale_ = scale;
    ApplySettings();
}

void Rigidbody2D::SetMass(float mass) {
    // The first test refuses NaN as well as zero and negatives, the second infinity; the old mass
    // stays.
    if (!(mass > 0.0f) || !std::isfinite(mass)) {
        Log::Error(GetObject().Path() + " Rigidbody2D: mass must be above 0, found " + std::to_string(mass));
        return;
    }
    mass_ = mass;
    ApplyMass();
}

void Rigidbody2D::SetLinearDrag(float drag) {
    // Negative drag becomes 0. So does NaN, because std::max returns its first argument when the
    // comparison is false; swapping the arguments would let NaN through.
    linearDrag_ = std::max(0.0f, drag);
    ApplySettings();
}

void Rigidbody2D::SetAngularDrag(float drag) {
    angularDrag_ = std::max(0.0f, drag);
    ApplySettings();
}

Vec2 Rigidbody2D::Velocity() const {
    // velocity_ holds the last value set, not the simulated one, so it is the answer only until a
    // body exists.
    if (!body_) return velocity_;
    const b2Vec2 v = body_->GetLinearVelocity();
    return {v.x, v.y};
}

void Rigidbody2D::SetVelocity(Vec2 velocity) {
    if (!Finite(velocity)) return;
    // Stored even without a body, so EnsureBody can start the body with it. Values that are not
    // finite are ignored without a log entry.
    velocity_ = velocity;
    if (body_) body_->SetLinearVelocity({velocity.x, velocity.y});
}

float Rigidbody2D::AngularVelocity() const {
    return body_ ? body_->GetAngularVelocity() * kRadToDeg : angularVelocity_;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
    if (!std::isfinite(degreesPerSecond)) return;
    angularVelocity_ = degreesPerSecond;
    if (body_) body_->SetAngularVelocity(degreesPerSecond * kDegToRad);
}

void Rigidbody2D::AddForce(Vec2 force) {
    // Without a body the force is lost, not kept for later. The last argument wakes a sleeping
    // body.
    if (body_ && Finite(force)) body_->ApplyForceToCenter({force.x, force.y}, true);
}

void Rigidbody2D::AddImpulse(Vec2 impulse) {
    // An impulse changes velocity at once, divided by mass: 6 on a dynamic body of mass 2 adds 3
    // units per second.
    if (body_ && Finite(impulse)) body_->ApplyLinearImpulseToCenter({impulse.x, impulse.y}, true);
}

RigidbodyConstraints2D Rigidbody2D::Constraints() const {
    auto c = RigidbodyConstraints2D::None;
    if (freezePositionX_) c = c | RigidbodyConstraints2D::FreezePositionX;
    if (freezePositionY_) c = c | RigidbodyConstraints2D::FreezePositionY;
    if (freezeRotation_) c = c | RigidbodyConstraints2D::FreezeRotation;
    return c;
}

void Rigidbody2D::SetConstraints(RigidbodyConstraints2D constraints) {
    // All three are set each time, so a flag left out releases that axis or the rotation.
    SetFreezePositionX(HasFlag(constraints, RigidbodyConstraints2D::FreezePositionX));
    SetFreezePositionY(HasFlag(constraints, RigidbodyConstraints2D::FreezePositionY));
    SetFreezeRotation(HasFlag(constraints, RigidbodyConstraints2D::FreezeRotation));
}

void Rigidbody2D::SetFreezeRotation(bool freeze) {
    if (freeze == freezeRotation_) return;
    freezeRotation_ = freeze;
    if (!body_) return;
    body_->SetFixedRotation(freeze);
    // SetFixedRotation has just made Box2D recompute the mass from the fixtures, so the configured
    // mass is put back.
    ApplyMass();
}

// Needs no call to Box2D: BeforeStep and AfterStep read the flag, and the axis is held where the
// body stands at the next step.
void Rigidbody2D::SetFreezePositionX(bool freeze) { freezePositionX_ = freeze; }

void Rigidbody2D::SetFreezePositionY(bool freeze) { freezePositionY_ = freeze; }

void Rigidbody2D::SetSimulated(bool simulated) {
    if (simulated == simulated_) return;
    simulated_ = simulated;
    if (body_) ApplyEnabled();
}

Vec2 Rigidbody2D::Position() const {
    // Once a body exists its own position is returned, so an enabled object moved by code shows
    // its new place here only after BeforeStep.
    if (!body_) return GetObject().Position().xy();
    const b2Vec2 p = body_->GetPosition();
    return {p.x, p.y};
}

bool Rigidbody2D::IsAwake() const { return body_ && body_->IsAwake(); }

void Rigidbody2D::WakeUp() {
    if (body_) body_->SetAwake(true);
}

}  // namespace engine
