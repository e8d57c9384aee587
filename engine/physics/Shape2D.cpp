/*
 * Ties a shape to a Box2D body and keeps its fixtures in line with the object's transform.
 * Attaching joins the nearest Body2D above, or makes a body of the shape's own, then registers
 * with the physics system and builds the fixtures; detaching takes all of that down again.
 * Building also records how the shape sits in its body's frame, and the check before a step
 * compares against that record to decide whether to build again. Setters that alter geometry or
 * kind re-make the fixtures, while friction and restitution are written straight to them.
 */
#include "engine/physics/Shape2D.h"

#include <box2d/box2d.h>

#include <cmath>
#include <string>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/data/Log.h"
#include "engine/physics/ShapeBuilder.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Body2D.h"

namespace engine {

namespace {

// The comparisons are negated so that NaN, which fails every comparison, is reported as well.
void Check(const Shape2D& c, ValidationReport& report) {
    if (!(c.Friction() >= 0.0f)) report.Fail("friction", "must not be negative");
    if (!(c.Restitution() >= 0.0f && c.Restitution() <= 1.0f)) report.Fail("restitution", "must be from 0 to 1");
}

// The tolerance grows with the value: 0.0001 around 0, but 0.001 around 9, so float rounding far
// from the body does not count as a change. NaN is never near anything.
bool Near(float a, float b) { return std::fabs(a - b) <= 1e-4f * (1.0f + std::fabs(b)); }

}  // namespace

void Shape2D::Describe(TypeBuilder<Shape2D>& b) {
    b.Field("isTrigger", &Shape2D::isTrigger_)
        .Field("offset", &Shape2D::offset_)
        .Field("friction", &Shape2D::friction_)
        .Field("restitution", &Shape2D::restitution_);
    b.Validate(&Check);
}

void Shape2D::OnEnable() { Attach(); }

void Shape2D::OnDisable() { Detach(true); }

// ---------------------------------------------------------------------------
// Bodies and shapes

b2Body* Shape2D::TargetBody() const {
    // A shape holds either a body of its own or a joined one. On a joined body, triggers and solid
    // shapes may land on different Box2D bodies, so the answer depends on isTrigger_.
    if (ownBody_) return ownBody_;
    if (!body_) return nullptr;
    return isTrigger_ ? body_->TriggerBody() : body_->body_;
}

void Shape2D::Attach() {
    if (attached_) return;
    system_ = PhysicsSystem::Current();
    if (!system_) return;
    body_ = GetObject().FindComponentAbove<Body2D>();
    // A Body2D that cannot supply a Box2D body is treated as absent, and the shape falls through
    // to a body of its own.
    if (body_ && !body_->EnsureBody()) body_ = nullptr;
    if (body_) {
        // Must come before CreateFixtures, which converts points into the body's frame and would
        // bake in a stale pose.
        body_->FollowWhileOff();
        body_->Attach(*this);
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

void Shape2D::Detach(bool leaving) {
    if (!attached_) return;
    {
        // Box2D reports ended contacts from inside DestroyFixture, so the scope has to be open
        // while the fixtures go. It names this shape only when it is really leaving, not when it
        // is about to attach again.
        PhysicsSystem::Leaving scope(system_, leaving ? this : nullptr, nullptr);
        DestroyFixtures();
        system_->EndDormant(*this);
    }
    if (ownBody_) {
        // The fixtures are already gone here; destroying the body first would free them and leave
        // fixtures_ dangling.
        system_->DestroyBody(ownBody_);
        ownBody_ = nullptr;
    }
    if (body_) {
        body_->Detach(*this);
        // Box2D recomputes a body's mass from fixture densities when a fixture is destroyed, so
        // the body's own mass is applied again.
        body_->ApplyMass();
        body_ = nullptr;
    }
    system_->Unregister(*this);
    attached_ = false;
}

void Shape2D::DestroyFixtures() {
    // Each fixture is asked for its body, so removal does not depend on what TargetBody would
    // answer now.
    for (b2Fixture* f : fixtures_) f->GetBody()->DestroyFixture(f);
    fixtures_.clear();
}

void Shape2D::CreateFixtures() {
    b2Body* body = TargetBody();
    if (!body) return;
    fixtures_.clear();
    ShapeBuilder builder(*this, *body, fixtures_);
    BuildShapes(builder);
    if (builder.BeyondReach() > 0) {
        Log::Write("physics: " + GetObject().Path() + ": a shape is not finite or reaches beyond " +
                   std::to_string(static_cast<int>(ShapeBuilder::kReach)) + " units; left out");
    }
    // The baseline for BeforeStep. It is recorded even if a shape was left out, so a bad shape is
    // not retried, or logged, until its placement or a field changes.
    placement_ = ShapePlacement();
    if (body_) body_->ApplyMass();
}

void Shape2D::ShapeChanged() {
    if (!attached_) return;
    // The scope spans both the removal and the rebuilding, which is what lets open contacts carry
    // over.
    PhysicsSystem::Remaking remaking(system_);
    DestroyFixtures();
    CreateFixtures();
}

// The origin and the two unit axis points fix the whole 2D mapping, so a move, turn, scale or skew
// relative to the body changes at least one number. An object scaled by 2 and otherwise aligned
// with its body gives (0,0), (2,0), (0,2).
std::array<float, 6> Shape2D::ShapePlacement() const {
    std::array<float, 6> out{};
    const b2Body* body = TargetBody();
    if (!body) return out;
    const Object& o = GetObject();
    Vec3 pts[3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    o.TransformPoints(pts, 3);
    for (int i = 0; i < 3; ++i) {
        const b2Vec2 local = b2MulT(body->GetTransform(), b2Vec2(pts[i].x, pts[i].y));
        out[2 * i] = local.x;
        out[2 * i + 1] = local.y;
    }
    return out;
}

bool Shape2D::BeforeStep() {
    if (!attached_) return true;
    // Re-parented: the nearest body above may have changed (a shape on its body's own object
    // cannot have moved away from it). Looked for again only after the hierarchy changed.
    if (!body_ || &body_->GetObject() != &GetObject()) {
        const uint64_t version = World::Current().HierarchyVersion();
        if (version != bodySearchVersion_) {
            // The version is not stored on a mismatch, so the search runs again after the shape
            // has rejoined.
            if (GetObject().FindComponentAbove<Body2D>() != body_) return false;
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
            // Setting a transform does not wake bodies resting on a static one, so the neighbours
            // are woken explicitly.
            if (ownBody_->GetType() == b2_staticBody) system_->WakeAround(ownBody_);
            else ownBody_->SetAwake(true);
        }
    }
    // Scaled, or moved under its body: the shapes are re-made to fit.
    const std::array<float, 6> now = ShapePlacement();
    // A body of its own has just caught up with the object, so for it a plain move or turn leaves
    // these numbers alone and costs no rebuild.
    for (size_t i = 0; i < now.size(); ++i) {
        if (!Near(now[i], placement_[i])) {
            ShapeChanged();
            return true;
        }
    }
    return true;
}

void Shape2D::Rejoin() {
    if (!attached_) return;
    Detach(false);
    Attach();
}

// ---------------------------------------------------------------------------
// Settings

void Shape2D::SetTrigger(bool trigger) {
    if (trigger == isTrigger_) return;
    if (!attached_) {
        isTrigger_ = trigger;
        return;
    }
    // Contacts of the other kind: the open ones end and begin again.
    Detach(false);
    // Changed only between Detach and Attach: the flag selects the body's type and the target
    // body, so it must stay constant while attached.
    isTrigger_ = trigger;
    Attach();
}

void Shape2D::SetOffset(Vec2 offset) {
    // A non-finite offset is ignored. While detached, ShapeChanged does nothing and the new offset
    // is used at the next Attach.
    if (!std::isfinite(offset.x) || !std::isfinite(offset.y)) return;
    offset_ = offset;
    ShapeChanged();
}

void Shape2D::SetFriction(float friction) {
    if (!(friction >= 0.0f)) return;
    friction_ = friction;
    // Box2D keeps the mixed friction of contacts that already exist; new contacts use this value.
    for (b2Fixture* f : fixtures_) f->SetFriction(friction);
}

void Shape2D::SetRestitution(float restitution) {
    if (!(restitution >= 0.0f && restitution <= 1.0f)) return;
    restitution_ = restitution;
    for (b2Fixture* f : fixtures_) f->SetRestitution(restitution);
}

// Tests the fixtures where their bodies stand now, triggers included; shapes on disabled bodies
// are passed over.
bool Shape2D::OverlapPoint(Vec2 point) const {
    const b2Vec2 p(point.x, point.y);
    for (const b2Fixture* f : fixtures_) {
        if (f->GetBody()->IsEnabled() && f->TestPoint(p)) return true;
    }
    return false;
}

}  // namespace engine
