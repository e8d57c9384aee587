/*
 * Keeps a collider's Box2D fixtures in line with its object. Attaching picks a body, either that
 * of the nearest rigidbody above or one made for this collider, and the subclass's BuildShapes
 * then fills it with fixtures. Before a step the collider checks whether its parent body, pose or
 * scale changed, and moves or rebuilds what no longer fits. Detaching undoes this in reverse,
 * fixtures before body.
 */
#include "engine/physics/Collider2D.h"

#include <box2d/box2d.h>

#include <cmath>
#include <string>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/data/Log.h"
#include "engine/physics/ColliderShapeBuilder.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {

namespace {

// The tests are negated so that NaN, which fails every comparison, is reported too.
void Check(const Collider2D& c, ValidationReport& report) {
    if (!(c.Friction() >= 0.0f)) report.Fail("friction", "must not be negative");
    if (!(c.Bounciness() >= 0.0f && c.Bounciness() <= 1.0f)) report.Fail("bounciness", "must be from 0 to 1");
}

// The tolerance grows with the value: 0.0001 around 0, 0.01 around 99. This keeps rounding noise
// from re-making shapes each step.
bool Near(float a, float b) { return std::fabs(a - b) <= 1e-4f * (1.0f + std::fabs(b)); }

}  // namespace

void Collider2D::Describe(TypeBuilder<Collider2D>& b) {
    b.Field("isTrigger", &Collider2D::isTrigger_)
        .Field("offset", &Collider2D::offset_)
        .Field("friction", &Collider2D::friction_)
        .Field("bounciness", &Collider2D::bounciness_);
    b.Validate(&Check);
}

void Collider2D::OnEnable() { Attach(); }

void Collider2D::OnDisable() { Detach(true); }

// ---------------------------------------------------------------------------
// Bodies and shapes

b2Body* Collider2D::TargetBody() const {
    if (ownBody_) return ownBody_;
    if (!rigidbody_) return nullptr;
    return isTrigger_ ? rigidbody_->TriggerBody() : rigidbody_->body_;
}

void Collider2D::Attach() {
    if (attached_) return;
    system_ = PhysicsSystem::Current();
    if (!system_) return;
    rigidbody_ = GetObject().GetComponentInParent<Rigidbody2D>();
    // If the rigidbody yields no body, the collider falls back to one of its own.
    if (rigidbody_ && !rigidbody_->EnsureBody()) rigidbody_ = nullptr;
    if (rigidbody_) {
        rigidbody_->FollowWhileOff();
        rigidbody_->Attach(*this);
    } else {
        // A body of its own that follows the object. A trigger's is a weightless dynamic body that
        // never sleeps, so it meets static and kinematic shapes too (Box2D pairs need a dynamic body).
        pose_.Capture(GetObject());
        b2BodyDef def;
        def.type = isTrigger_ ? b2_dynamicBody : b2_staticBody;
        def.position.Set(pose_.position.x, pose_.position.y);
        def.angle = pose_.angle;
        def.gravityScale = 0.0f;
        def.allowSleep = !isTrigger_;
        ownBody_ = system_->CreateBody(def);
    }
    attached_ = true;
    system_->Register(*this);
    CreateFixtures();
}

void Collider2D::Detach(bool leaving) {
    if (!attached_) return;
    {
        // The collider is named as leaving when it is disabled, but not when it is about to attach
        // again. The scope closes before any body is destroyed.
        PhysicsSystem::Leaving scope(system_, leaving ? this : nullptr, nullptr);
        DestroyFixtures();
        system_->EndDormant(*this);
    }
    if (ownBody_) {
        system_->DestroyBody(ownBody_);
        ownBody_ = nullptr;
    }
    if (rigidbody_) {
        rigidbody_->Detach(*this);
        rigidbody_->ApplyMass();
        rigidbody_ = nullptr;
    }
    system_->Unregister(*this);
    attached_ = false;
}

void Collider2D::DestroyFixtures() {
    // Each fixture is removed through its own body, since a trigger's may sit on the companion
    // body.
    for (b2Fixture* f : fixtures_) f->GetBody()->DestroyFixture(f);
    fixtures_.clear();
}

void Collider2D::CreateFixtures() {
    b2Body* body = TargetBody();
    if (!body) return;
    fixtures_.clear();
    ColliderShapeBuilder builder(*this, *body, fixtures_);
    BuildShapes(builder);
    // The baseline that BeforeStep compares against, so it is taken anew with each build.
    placement_ = Placement();
    if (rigidbody_) rigidbody_->ApplyMass();
}

void Collider2D::ShapeChanged() {
    if (!attached_) return;
    // Lives to the end of the function, so it spans both the removal and the rebuilding.
    PhysicsSystem::Remaking remaking(system_);
    DestroyFixtures();
    CreateFixtures();
}

// Three points in the body's frame capture offset, turn and scale at once. An unturned object at
// (3, 0) with scale 2, under a body at (1, 0), gives (2, 0), (4, 0) and (2, 2).
std::array<float, 6> Collider2D::Placement() const {
    std::array<float, 6> out{};
    const b2Body* body = TargetBody();
    if (!body) return out;
    const Object& o = GetObject();
    const Vec3 pts[3] = {o.TransformPoint({0, 0, 0}), o.TransformPoint({1, 0, 0}), o.TransformPoint({0, 1, 0})};
    for (int i = 0; i < 3; ++i) {
        const b2Vec2 local = b2MulT(body->GetTransform(), b2Vec2(pts[i].x, pts[i].y));
        out[2 * i] = local.x;
        out[2 * i + 1] = local.y;
    }
    return out;
}

// Returns false when the nearest rigidbody above is no longer the one attached to, which takes a
// Rejoin to put right.
bool Collider2D::BeforeStep() {
    if (!attached_) return true;
    // Re-parented: the nearest body above may have changed (a collider on its body's own object
    // cannot have moved away from it). Looked for again only after the hierarchy changed.
    if (!rigidbody_ || &rigidbody_->GetObject() != &GetObject()) {
        const uint64_t version = World::Current().HierarchyVersion();
        if (version != bodySearchVersion_) {
            if (GetObject().GetComponentInParent<Rigidbody2D>() != rigidbody_) return false;
            // Stored only when the search agrees, so a mismatch is found again until the collider
            // is re-attached.
            bodySearchVersion_ = version;
        }
    }
    b2Body* body = TargetBody();
    if (!body || !body->IsEnabled()) return true;
    if (ownBody_) {
        const Object& o = GetObject();
        if (pose_.Moved(o)) {
            pose_.Capture(o);
            ownBody_->SetTransform({pose_.position.x, pose_.position.y}, pose_.angle);
            // Moving a static body does not wake sleepers in Box2D, so its surroundings are woken
            // explicitly.
            if (ownBody_->GetType() == b2_staticBody) system_->WakeAround(ownBody_);
            else ownBody_->SetAwake(true);
        }
    }
    // Scaled, or moved under its body: the shapes are re-made to fit.
    const std::array<float, 6> now = Placement();
    // A collider's own body has already followed a plain move, so its placement still matches; a
    // change of scale does not.
    for (size_t i = 0; i < now.size(); ++i) {
        if (!Near(now[i], placement_[i])) {
            ShapeChanged();
            return true;
        }
    }
    return true;
}

void Collider2D::Rejoin() {
    if (!attached_) return;
    Detach(false);
    Attach();
}

// ---------------------------------------------------------------------------
// Settings

void Collider2D::SetTrigger(bool trigger) {
    if (trigger == isTrigger_) return;
    if (!attached_) {
        isTrigger_ = trigger;
        return;
    }
    // Contacts of the other kind: the open ones end and begin again.
    Detach(false);
    // Attach chooses the body by this flag, so it flips between detaching and attaching.
    isTrigger_ = trigger;
    Attach();
}

void Collider2D::SetOffset(Vec2 offset) {
    if (!std::isfinite(offset.x) || !std::isfinite(offset.y)) return;
    offset_ = offset;
    ShapeChanged();
}

void Collider2D::SetFriction(float friction) {
    if (!(friction >= 0.0f)) return;
    friction_ = friction;
    // Changed in place without a rebuild. Box2D mixes friction when a contact is made, so an open
    // contact keeps its earlier value.
    for (b2Fixture* f : fixtures_) f->SetFriction(friction);
}

void Collider2D::SetBounciness(float bounciness) {
    if (!(bounciness >= 0.0f && bounciness <= 1.0f)) return;
    bounciness_ = bounciness;
    for (b2Fixture* f : fixtures_) f->SetRestitution(bounciness);
}

// Takes a world point. One hit among the fixtures is enough, and a collider that is detached or on
// a disabled body contains nothing.
bool Collider2D::OverlapPoint(Vec2 point) const {
    const b2Vec2 p(point.x, point.y);
    for (const b2Fixture* f : fixtures_) {
        if (f->GetBody()->IsEnabled() && f->TestPoint(p)) return true;
    }
    return false;
}

}  // namespace engine
