/*
 * Ties a scene object to a Box2D body and keeps pose, settings and enabled state in step.
 * EnsureBody makes the body on demand, ApplyEnabled switches it, and OnDestroy gives it back.
 * Around a physics step, BeforeStep pushes moves made by code into Box2D and AfterStep writes the
 * simulated pose to the object. Settings live in fields, from which the body is built. A body that
 * is not dynamic may own a second one for triggers, which has to follow it in each of these paths.
 */
#include "engine/physics/Body2D.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Object.h"
#include "engine/data/Log.h"
#include "engine/physics/Shape2D.h"
#include "engine/physics/PhysicsSystem.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(Body2D, "Body2D");

namespace {

constexpr float kDegToRad = 3.14159265358979f / 180.0f;
constexpr float kRadToDeg = 180.0f / 3.14159265358979f;

b2BodyType ToBox2D(BodyKind t) {
    switch (t) {
        case BodyKind::Kinematic: return b2_kinematicBody;
        case BodyKind::Static: return b2_staticBody;
        // Leaves the switch, so a value outside the enum also ends up dynamic.
        case BodyKind::Dynamic: break;
    }
    return b2_dynamicBody;
}

void Check(const Body2D& rb, ValidationReport& report) {
    // Written as a negated comparison so that NaN fails too.
    if (!(rb.Mass() > 0.0f)) report.Fail("mass", "must be above 0, found " + std::to_string(rb.Mass()));
    if (rb.LinearDamping() < 0.0f) report.Fail("linearDamping", "must not be negative");
    if (rb.AngularDamping() < 0.0f) report.Fail("angularDamping", "must not be negative");
}

bool Finite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

/// Shapes gathered while the body changes hands (reused: no allocation once grown).
std::vector<Shape2D*>& Scratch() {
    // One list serves all bodies, so a nested use during a loop over it would change the list
    // being walked.
    static std::vector<Shape2D*> scratch;
    return scratch;
}

}  // namespace

void Body2D::Describe(TypeBuilder<Body2D>& b) {
    b.Field("bodyType", &Body2D::bodyType_)
        .Field("gravityScale", &Body2D::gravityScale_)
        .Field("mass", &Body2D::mass_)
        .Field("linearDamping", &Body2D::linearDamping_)
        .Field("angularDamping", &Body2D::angularDamping_)
        .Field("lockRotation", &Body2D::lockRotation_)
        .Field("lockX", &Body2D::lockX_)
        .Field("lockY", &Body2D::lockY_)
        .Field("simulated", &Body2D::simulated_)
        .Field("velocity", &Body2D::velocity_)
        .Field("angularVelocity", &Body2D::angularVelocity_);
    b.Validate(&Check);
}

// ---------------------------------------------------------------------------
// Lifecycle

b2Body* Body2D::EnsureBody() {
    if (body_) return body_;
    system_ = PhysicsSystem::Current();
    // Nothing is stored without a physics system, so a later call tries again.
    if (!system_) return nullptr;
    pose_.Capture(GetObject());
    b2BodyDef def;
    def.type = ToBox2D(bodyType_);
    def.position.Set(pose_.position.x, pose_.position.y);
    def.angle = pose_.angle;
    def.linearVelocity.Set(velocity_.x, velocity_.y);
    // Box2D works in radians, the fields in degrees.
    def.angularVelocity = angularVelocity_ * kDegToRad;
    def.gravityScale = gravityScale_;
    def.linearDamping = linearDamping_;
    def.angularDamping = angularDamping_;
    def.fixedRotation = lockRotation_;
    def.enabled = false;  // switched on with the component
    body_ = system_->CreateBody(def);
    // Starting from the body's own pose keeps AfterStep from writing to the object before the body
    // has moved.
    lastBodyPosition_ = {def.position.x, def.position.y};
    lastBodyAngle_ = def.angle;
    // Repeats the values of the definition and adds what it lacks: the sleeping rule and the
    // configured mass.
    ApplySettings();
    system_->Register(*this);
    return body_;
}

b2Body* Body2D::TriggerBody() {
    if (!body_) return nullptr;
    // A dynamic body can carry its triggers itself and needs no companion.
    if (bodyType_ == BodyKind::Dynamic) return body_;
    if (!triggerBody_) {
        // Box2D lets shapes meet only when one body is dynamic: a weightless dynamic companion
        // that copies this body's motion carries the triggers, so they meet static shapes too.
        b2BodyDef def;
        def.type = b2_dynamicBody;
        def.position = body_->GetPosition();
        def.angle = body_->GetAngle();
        def.gravityScale = 0.0f;
        def.allowSleep = false;
        def.enabled = body_->IsEnabled();
        triggerBody_ = system_->CreateBody(def);
    }
    return triggerBody_;
}

void Body2D::OnEnable() {
    if (!EnsureBody()) return;
    ApplyEnabled();
    // Shapes below that joined another body (or made their own) before this one existed move over.
    std::vector<Shape2D*>& scratch = Scratch();
    scratch.clear();
    GetObject().FindComponentsInTree<Shape2D>(scratch, false);
    for (Shape2D* c : scratch) {
        // Passes over shapes that are not attached, already belong here or are switched off.
        if (!c->attached_ || c->body_ == this || !c->IsOnAndEnabled()) continue;
        // A shape whose search upward finds another body stays with that body.
        if (c->GetObject().FindComponentAbove<Body2D>() != this) continue;
        c->Detach(false);
        c->Attach();
    }
    scratch.clear();
}

void Body2D::OnDisable() {
    if (body_) ApplyEnabled();
}

void Body2D::OnDestroy() {
    if (!body_) return;
    // Shapes that stay (only this component goes) join the next body up or make their own.
    std::vector<Shape2D*>& scratch = Scratch();
    // Works on a copy, because Body2D::Detach erases from shapes_ and would upset a loop over it.
    scratch.assign(shapes_.begin(), shapes_.end());
    // Shapes let go before the bodies are destroyed, since Box2D frees a body's fixtures along
    // with it.
    for (Shape2D* c : scratch) c->Detach(true);
    system_->Unregister(*this);
    system_->DestroyBody(triggerBody_);
    system_->DestroyBody(body_);
    triggerBody_ = nullptr;
    // Cleared before the shapes attach again, so that nothing reached from there finds the
    // destroyed body.
    body_ = nullptr;
    for (Shape2D* c : scratch) {
        if (c->IsOnAndEnabled() && !c->IsDestroyed()) c->Attach();
    }
    scratch.clear();
}

// Needs an existing body_, which the callers check. Switching on takes the object's pose first;
// switching off leaves the body where it is.
void Body2D::ApplyEnabled() {
    const bool on = WantsEnabled();
    if (body_->IsEnabled() == on) return;
    if (!on) {
        // Stays in scope while both bodies are switched off, because Box2D ends their contacts
        // inside SetEnabled(false).
        PhysicsSystem::Leaving leaving(system_, nullptr, this);
        body_->SetEnabled(false);
        if (triggerBody_) triggerBody_->SetEnabled(false);
        return;
    }
    // The object may have moved while the body was off.
    pose_.Capture(GetObject());
    const b2Vec2 p(pose_.position.x, pose_.position.y);
    // Placed while still disabled, so the body enters the world at its new pose and makes no
    // contacts at the old one.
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

// Position() reads from the Box2D body, so a body that is off has to be carried along with its
// object.
void Body2D::FollowWhileOff() {
    if (!body_ || body_->IsEnabled() || !pose_.Moved(GetObject())) return;
    pose_.Capture(GetObject());
    const b2Vec2 p(pose_.position.x, pose_.position.y);
    body_->SetTransform(p, pose_.angle);
    if (triggerBody_) triggerBody_->SetTransform(p, pose_.angle);
    lastBodyPosition_ = {p.x, p.y};
    lastBodyAngle_ = pose_.angle;
}

void Body2D::ApplySettings() {
    if (!body_) return;
    body_->SetGravityScale(gravityScale_);
    body_->SetLinearDamping(linearDamping_);
    body_->SetAngularDamping(angularDamping_);
    body_->SetFixedRotation(lockRotation_);
    // A weightless dynamic body is one that game code places by hand: Box2D would put it to sleep
    // once it rests, and a sleeping body stops reporting contacts.
    body_->SetSleepingAllowed(!(bodyType_ == BodyKind::Dynamic && gravityScale_ == 0.0f));
    if (!body_->IsSleepingAllowed()) body_->SetAwake(true);
    // Comes last because a change of fixed rotation makes Box2D recompute the mass from the
    // fixtures, which would undo the configured one.
    ApplyMass();
}

void Body2D::ApplyMass() {
    if (!body_ || bodyType_ != BodyKind::Dynamic) return;
    // Brings back the mass that follows from the fixtures. Without it, GetMassData would return
    // the result of the previous call and not that of the shapes.
    body_->ResetMassData();
    b2MassData shape{};
    body_->GetMassData(&shape);
    b2MassData md{};
    md.mass = mass_;
    if (shape.mass > 0.0f) {
        // Keep the shapes' centre and spread, scaled to the configured mass.
        const float c2 = b2Dot(shape.center, shape.center);
        // Box2D gives inertia about the body's origin, so the share due to the centre's offset is
        // taken off, the rest scaled and the share for the new mass added. With shape mass 2, I
        // 10, c2 1 and a configured mass of 6, centralI is 8 and md.I is 8 * 3 + 6 * 1 = 30.
        const float centralI = shape.I - shape.mass * c2;
        md.center = shape.center;
        md.I = centralI * (mass_ / shape.mass) + mass_ * c2;
    } else {
        md.center.SetZero();
        md.I = 0.0f;
    }
    body_->SetMassData(&md);
}

void Body2D::Attach(Shape2D& c) {
    // A shape is listed once even if it attaches twice, so the loops over shapes_ handle it once.
    if (std::find(shapes_.begin(), shapes_.end(), &c) == shapes_.end()) shapes_.push_back(&c);
}

void Body2D::Detach(Shape2D& c) {
    shapes_.erase(std::remove(shapes_.begin(), shapes_.end(), &c), shapes_.end());
}

// ---------------------------------------------------------------------------
// The step

void Body2D::BeforeStep() {
    if (!body_ || !body_->IsEnabled()) return;
    const Object& o = GetObject();
    if (pose_.Moved(o)) {
        // Moved by code: a teleport, which also wakes what it lands on.
        pose_.Capture(o);
        const b2Vec2 p(pose_.position.x, pose_.position.y);
        body_->SetTransform(p, pose_.angle);
        lastBodyPosition_ = {p.x, p.y};
        lastBodyAngle_ = pose_.angle;
        // A static body does not sleep itself, so the bodies around it are woken instead.
        if (bodyType_ == BodyKind::Static) system_->WakeAround(body_);
        else body_->SetAwake(true);
    }
    if (lockX_ || lockY_) {
        const b2Vec2 p = body_->GetPosition();
        // Taken after the teleport above, so code can still move a locked object and the new place
        // becomes the one held.
        lock_ = {p.x, p.y};
        b2Vec2 v = body_->GetLinearVelocity();
        if (lockX_) v.x = 0.0f;
        if (lockY_) v.y = 0.0f;
        body_->SetLinearVelocity(v);
    }
    if (triggerBody_) {
        const b2Transform& t = body_->GetTransform();
        const b2Transform& c = triggerBody_->GetTransform();
        // The companion gets the same velocities and can reach the same pose by itself, so it is
        // placed only when the two differ.
        if (!(t.p == c.p) || t.q.s != c.q.s || t.q.c != c.q.c) triggerBody_->SetTransform(t.p, body_->GetAngle());
        triggerBody_->SetLinearVelocity(body_->GetLinearVelocity());
        triggerBody_->SetAngularVelocity(body_->GetAngularVelocity());
    }
}

void Body2D::AfterStep() {
    // A static body is moved by code alone, so the step has no result to write back.
    if (!body_ || !body_->IsEnabled() || bodyType_ == BodyKind::Static) return;
    b2Vec2 p = body_->GetPosition();
    const float a = body_->GetAngle();
    if (lockX_ || lockY_) {
        const b2Vec2 before = p;
        // Clearing the speed before the step does not stop contacts from pushing the body, so the
        // locked axis is put back here.
        if (lockX_) p.x = lock_.x;
        if (lockY_) p.y = lock_.y;
        if (!(before == p)) body_->SetTransform(p, a);
        // Speed picked up from contacts on a locked axis would otherwise show in Velocity().
        b2Vec2 v = body_->GetLinearVelocity();
        if (lockX_) v.x = 0.0f;
        if (lockY_) v.y = 0.0f;
        body_->SetLinearVelocity(v);
    }
    // An exact comparison is enough: a resting body keeps the same numbers, and its object is not
    // written to.
    if (p.x == lastBodyPosition_.x && p.y == lastBodyPosition_.y && a == lastBodyAngle_) return;
    Object& o = GetObject();
    // Box2D knows no z, so the object's own is kept.
    o.SetPosition({p.x, p.y, o.Position().z});
    if (a != lastBodyAngle_) o.SetRotation(pose_.RotationFor(a));
    // Records the pose just written; otherwise the next BeforeStep would take it for a move by
    // code and teleport the body.
    pose_.Follow(o, a);
    lastBodyPosition_ = {p.x, p.y};
    lastBodyAngle_ = a;
}

// ---------------------------------------------------------------------------
// Settings

void Body2D::SetBodyType(BodyKind type) {
    if (type == bodyType_) return;
    // Set before the fixtures are made again, because TriggerBody reads it to choose the body that
    // carries triggers.
    bodyType_ = type;
    if (!body_) return;
    PhysicsSystem::Remaking remaking(system_);
    for (Shape2D* c : shapes_) c->DestroyFixtures();
    body_->SetType(ToBox2D(type));
    // The companion goes only after the fixtures on it were destroyed; a change away from dynamic
    // leaves TriggerBody to make one when asked.
    if (type == BodyKind::Dynamic && triggerBody_) {
        system_->DestroyBody(triggerBody_);
        triggerBody_ = nullptr;
    }
    for (Shape2D* c : shapes_) c->CreateFixtures();
    // Runs after the new fixtures exist, because ApplyMass takes centre and spread from them.
    ApplySettings();
}

void Body2D::SetGravityScale(float scale) {
    if (!std::isfinite(scale)) {
        Log::Error(GetObject().Path() + " Body2D: gravityScale must be a finite number");
        return;
    }
    gravityScale_ = scale;
    ApplySettings();
}

void Body2D::SetMass(float mass) {
    // NaN fails the first test and infinity the second; the old mass stays in force.
    if (!(mass > 0.0f) || !std::isfinite(mass)) {
        Log::Error(GetObject().Path() + " Body2D: mass must be above 0, found " + std::to_string(mass));
        return;
    }
    mass_ = mass;
    ApplyMass();
}

void Body2D::SetLinearDamping(float drag) {
    // With 0 as the first argument, std::max also turns NaN into 0.
    linearDamping_ = std::max(0.0f, drag);
    ApplySettings();
}

void Body2D::SetAngularDamping(float drag) {
    angularDamping_ = std::max(0.0f, drag);
    ApplySettings();
}

Vec2 Body2D::Velocity() const {
    if (!body_) return velocity_;
    const b2Vec2 v = body_->GetLinearVelocity();
    return {v.x, v.y};
}

void Body2D::SetVelocity(Vec2 velocity) {
    if (!Finite(velocity)) return;
    // Kept in the field as well, so a body made later starts with this velocity.
    velocity_ = velocity;
    if (body_) body_->SetLinearVelocity({velocity.x, velocity.y});
}

float Body2D::AngularVelocity() const {
    return body_ ? body_->GetAngularVelocity() * kRadToDeg : angularVelocity_;
}

void Body2D::SetAngularVelocity(float degreesPerSecond) {
    if (!std::isfinite(degreesPerSecond)) return;
    angularVelocity_ = degreesPerSecond;
    if (body_) body_->SetAngularVelocity(degreesPerSecond * kDegToRad);
}

void Body2D::AddForce(Vec2 force) {
    // Without a body the force is dropped, not saved for later. The true argument wakes a sleeping
    // body, which would otherwise ignore it.
    if (body_ && Finite(force)) body_->ApplyForceToCenter({force.x, force.y}, true);
}

void Body2D::AddImpulse(Vec2 impulse) {
    if (body_ && Finite(impulse)) body_->ApplyLinearImpulseToCenter({impulse.x, impulse.y}, true);
}

BodyLocks Body2D::Constraints() const {
    auto c = BodyLocks::None;
    if (lockX_) c = c | BodyLocks::LockX;
    if (lockY_) c = c | BodyLocks::LockY;
    if (lockRotation_) c = c | BodyLocks::LockRotation;
    return c;
}

// Replaces all three locks: a flag missing from the value is released.
void Body2D::SetConstraints(BodyLocks constraints) {
    SetLockX(HasFlag(constraints, BodyLocks::LockX));
    SetLockY(HasFlag(constraints, BodyLocks::LockY));
    SetLockRotation(HasFlag(constraints, BodyLocks::LockRotation));
}

void Body2D::SetLockRotation(bool freeze) {
    if (freeze == lockRotation_) return;
    lockRotation_ = freeze;
    if (!body_) return;
    body_->SetFixedRotation(freeze);
    // SetFixedRotation recomputes the mass from the fixtures, so the configured mass has to be put
    // back.
    ApplyMass();
}

// Needs no Box2D call, since BeforeStep and AfterStep read the field at each step.
void Body2D::SetLockX(bool freeze) { lockX_ = freeze; }

void Body2D::SetLockY(bool freeze) { lockY_ = freeze; }

void Body2D::SetSimulated(bool simulated) {
    if (simulated == simulated_) return;
    simulated_ = simulated;
    if (body_) ApplyEnabled();
}

Vec2 Body2D::Position() const {
    // Once a body exists its position is the answer, so a move by code shows here only after the
    // next BeforeStep.
    if (!body_) return GetObject().Position().xy();
    const b2Vec2 p = body_->GetPosition();
    return {p.x, p.y};
}

bool Body2D::IsAwake() const { return body_ && body_->IsAwake(); }

void Body2D::WakeUp() {
    if (body_) body_->SetAwake(true);
}

}  // namespace engine
