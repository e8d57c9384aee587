/*
 * Runs the 2D world in fixed steps and turns Box2D's contact callbacks into component events. The
 * callbacks arrive while the world is locked, so they only update the pair table and queue a
 * Pending; Dispatch calls game code after the step. Leaving and Remaking are scopes that change
 * how contacts ending inside them are treated: the first silences the side that goes away, the
 * second parks the pair as dormant until the next step shows whether it touches again.
 */
#include "engine/physics/PhysicsSystem.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <exception>
#include <string>

#include "engine/core/Object.h"
#include "engine/data/Log.h"
#include "engine/physics/Shape2D.h"
#include "engine/physics/ContactInfo.h"
#include "engine/physics/Body2D.h"

namespace engine {

ENGINE_SYSTEM(PhysicsSystem, 100);

PhysicsSystem* PhysicsSystem::current_ = nullptr;

namespace {

constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;

Shape2D* ShapeOf(b2Fixture* f) { return reinterpret_cast<Shape2D*>(f->GetUserData().pointer); }

b2AABB ShapeBounds(const b2Fixture* f, int32 child) {
    b2AABB box{};
    f->GetShape()->ComputeAABB(&box, f->GetBody()->GetTransform(), child);
    return box;
}

/// The middle of the overlap of two shapes' bounds (a trigger contact has no manifold).
Vec2 OverlapMiddle(const b2Contact& c) {
    const b2AABB a = ShapeBounds(c.GetFixtureA(), c.GetChildIndexA());
    const b2AABB b = ShapeBounds(c.GetFixtureB(), c.GetChildIndexB());
    const b2Vec2 lo = b2Max(a.lowerBound, b.lowerBound);
    const b2Vec2 hi = b2Min(a.upperBound, b.upperBound);
    // Bounds spanning 0 to 4 and 3 to 9 in x give 3.5. When the bounds have parted, as they may at
    // an exit, lo and hi swap roles and the result is the middle of the gap: 0 to 2 and 3 to 9
    // give 2.5.
    return {(lo.x + hi.x) * 0.5f, (lo.y + hi.y) * 0.5f};
}

class WakeQuery : public b2QueryCallback {
public:
    explicit WakeQuery(const b2Body* moved) : moved_(moved) {}
    bool ReportFixture(b2Fixture* fixture) override {
        b2Body* b = fixture->GetBody();
        // The moved body itself is left as it is, and static bodies take no part in sleeping.
        if (b != moved_ && b->GetType() != b2_staticBody) b->SetAwake(true);
        return true;
    }

private:
    const b2Body* moved_;
};

}  // namespace

// ---------------------------------------------------------------------------
// Box2D hooks: they only record; game code runs after the step.

class PhysicsSystem::Listener : public b2ContactListener {
public:
    explicit Listener(PhysicsSystem& system) : system_(system) {}
    void BeginContact(b2Contact* contact) override { system_.OnBegin(*contact); }
    void EndContact(b2Contact* contact) override { system_.OnEnd(*contact); }

private:
    PhysicsSystem& system_;
};

class PhysicsSystem::Filter : public b2ContactFilter {
public:
    bool ShouldCollide(b2Fixture* fa, b2Fixture* fb) override {
        const Shape2D* a = ShapeOf(fa);
        const Shape2D* b = ShapeOf(fb);
        if (!a || !b) return false;
        // Shapes of one object or of one body never touch each other.
        if (&a->GetObject() == &b->GetObject()) return false;
        // The null test matters: two shapes without a body both give nullptr, and comparing those
        // alone would stop them from touching.
        return !(a->AttachedBody() && a->AttachedBody() == b->AttachedBody());
    }
};

// ---------------------------------------------------------------------------

PhysicsSystem::PhysicsSystem()
    : world_(std::make_unique<b2World>(b2Vec2(0.0f, -9.81f))),
      listener_(std::make_unique<Listener>(*this)),
      filter_(std::make_unique<Filter>()) {
    world_->SetContactListener(listener_.get());
    world_->SetContactFilter(filter_.get());
    bodies_.reserve(1024);
    shapes_.reserve(2048);
    dormant_.reserve(256);
    pending_.reserve(1024);
    dispatching_.reserve(1024);
    queryScratch_.reserve(256);
    rejoin_.reserve(64);
    current_ = this;
}

PhysicsSystem::~PhysicsSystem() {
    // Another system may have become current since, and must stay so.
    if (current_ == this) current_ = nullptr;
    // Bodies left by components go with the world; nothing reports any more.
    world_->SetContactListener(nullptr);
}

void PhysicsSystem::Start(const EngineConfig&) { current_ = this; }

void PhysicsSystem::Stop() {
    // Only the first pendingCount_ entries are in use. Reset lets go of their references but
    // leaves the entries in place for reuse.
    for (size_t i = 0; i < pendingCount_; ++i) pending_[i].Reset();
    pendingCount_ = 0;
    dormant_.clear();
}

Vec2 PhysicsSystem::Gravity() const {
    const b2Vec2 g = world_->GetGravity();
    return {g.x, g.y};
}

void PhysicsSystem::SetGravity(Vec2 gravity) { world_->SetGravity({gravity.x, gravity.y}); }

int PhysicsSystem::BodyCount() const { return world_->GetBodyCount(); }

b2Body* PhysicsSystem::CreateBody(const b2BodyDef& def) { return world_->CreateBody(&def); }

void PhysicsSystem::DestroyBody(b2Body* body) {
    if (body) world_->DestroyBody(body);
}

void PhysicsSystem::Register(Body2D& body) {
    // An index of -1 means not listed, which makes a second Register or Unregister do nothing.
    if (body.listIndex_ != static_cast<size_t>(-1)) return;
    body.listIndex_ = bodies_.size();
    bodies_.push_back(&body);
}

void PhysicsSystem::Unregister(Body2D& body) {
    const size_t i = body.listIndex_;
    if (i == static_cast<size_t>(-1)) return;
    // The last body fills the gap, so removal takes constant time but changes the order: removing
    // B from A B C D leaves A D C. When the body is itself the last, these lines write its own
    // index back, so the -1 must be set after them.
    bodies_[i] = bodies_.back();
    bodies_[i]->listIndex_ = i;
    bodies_.pop_back();
    body.listIndex_ = static_cast<size_t>(-1);
}

void PhysicsSystem::Register(Shape2D& shape) {
    if (shape.listIndex_ != static_cast<size_t>(-1)) return;
    shape.listIndex_ = shapes_.size();
    shapes_.push_back(&shape);
}

void PhysicsSystem::Unregister(Shape2D& shape) {
    const size_t i = shape.listIndex_;
    if (i == static_cast<size_t>(-1)) return;
    // The last shape moves into the gap here too, so a walk by index could miss it if shapes left
    // the list midway.
    shapes_[i] = shapes_.back();
    shapes_[i]->listIndex_ = i;
    shapes_.pop_back();
    shape.listIndex_ = static_cast<size_t>(-1);
}

void PhysicsSystem::WakeAround(b2Body* body) {
    if (!body) return;
    WakeQuery query(body);
    // Each child of each fixture is queried with its own bounds, at the body's present transform.
    for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
        for (int32 child = 0; child < f->GetShape()->GetChildCount(); ++child) {
            world_->QueryAABB(&query, ShapeBounds(f, child));
        }
    }
}

// ---------------------------------------------------------------------------
// The step

void PhysicsSystem::FixedStep(double step) {
    // Bodies first: shapes measure themselves against their body's fresh pose.
    for (size_t i = 0; i < bodies_.size(); ++i) bodies_[i]->BeforeStep();
    for (size_t i = 0; i < shapes_.size(); ++i) {
        // BeforeStep returns false for a shape that has to join again. It is held by Ref, so one
        // that is gone by its turn reads as null and is skipped.
        if (!shapes_[i]->BeforeStep()) rejoin_.emplace_back(shapes_[i]);
    }
    // Re-joining changes the list: after the walk.
    for (Ref<Shape2D>& c : rejoin_) {
        if (Shape2D* live = c.get()) live->Rejoin();
    }
    rejoin_.clear();
    world_->Step(static_cast<float>(step), kVelocityIterations, kPositionIterations);
    // The step has by now revived the dormant pairs that touch again; those still dormant get
    // their exit, in time for this step's Dispatch.
    SettleDormant(nullptr);
    // This comes before Dispatch so that handlers run after the bodies have done their AfterStep
    // work.
    for (size_t i = 0; i < bodies_.size(); ++i) bodies_[i]->AfterStep();
    Dispatch();
}

// ---------------------------------------------------------------------------
// Recording contacts

void PhysicsSystem::Pending::Reset() {
    for (int s = 0; s < 2; ++s) {
        shape[s].reset();
        object[s].reset();
        gone[s] = false;
        // Delivery is on by default; Push and Withhold turn it off for a side. The kept names need
        // no clearing, as they are read only while gone is set.
        deliver[s] = true;
    }
    begin = false;
    trigger = false;
    point = {};
    normal = {};
}

PhysicsSystem::Pending& PhysicsSystem::Push(Shape2D& a, Shape2D& b, bool begin, bool trigger) {
    // The vector's size is the most entries ever needed and pendingCount_ the number in use, so
    // old entries are filled again before it grows. Growing may move them, so the returned
    // reference holds only until the next Push.
    if (pendingCount_ == pending_.size()) pending_.emplace_back();
    Pending& p = pending_[pendingCount_++];
    Shape2D* sides[2] = {&a, &b};
    for (int s = 0; s < 2; ++s) {
        Shape2D& c = *sides[s];
        Object& o = c.GetObject();
        p.shape[s] = Ref<Shape2D>(&c);
        p.object[s] = Ref<Object>(&o);
        // The side that is leaving hears nothing of the contact, while the other side still gets
        // its event.
        p.deliver[s] = !(&c == leavingShape_ || (leavingBody_ && c.AttachedBody() == leavingBody_));
        p.gone[s] = o.IsDestroyed();
        if (p.gone[s]) {
            // The object is about to be freed: keep what the other side may ask about it.
            p.goneName[s] = o.Name();
            p.goneTag[s] = o.Tag();
        }
    }
    p.begin = begin;
    p.trigger = trigger;
    p.point = {};
    p.normal = {};
    return p;
}

void PhysicsSystem::OnBegin(b2Contact& contact) {
    Shape2D* a = ShapeOf(contact.GetFixtureA());
    Shape2D* b = ShapeOf(contact.GetFixtureB());
    if (!a || !b) return;
    // Later contacts of an open pair, and a pair revived after a re-make, queue nothing.
    if (pairs_.Add(a, b) != ContactPairTable::Change::Began) return;
    const bool trigger = contact.GetFixtureA()->IsSensor() || contact.GetFixtureB()->IsSensor();
    Pending& p = Push(*a, *b, true, trigger);
    const int32 count = contact.GetManifold()->pointCount;
    if (!trigger && count > 0) {
        b2WorldManifold wm{};
        contact.GetWorldManifold(&wm);
        b2Vec2 sum(0.0f, 0.0f);
        // The mean of the manifold's points stands for the contact: (1, 0) and (3, 0) give (2, 0).
        for (int32 i = 0; i < count; ++i) sum += wm.points[i];
        sum *= 1.0f / static_cast<float>(count);
        p.point = {sum.x, sum.y};
        // Box2D's normal points from fixture A to fixture B. Push was given the shapes in that
        // same order, not in the table's order, so side 0 is A and DeliverTo can set the sign by
        // side.
        p.normal = {wm.normal.x, wm.normal.y};
    } else {
        p.point = OverlapMiddle(contact);
    }
}

void PhysicsSystem::OnEnd(b2Contact& contact) {
    Shape2D* a = ShapeOf(contact.GetFixtureA());
    Shape2D* b = ShapeOf(contact.GetFixtureB());
    if (!a || !b) return;
    // While a Remaking scope is open the last contact leaves the pair dormant, and no exit is
    // queued yet.
    const ContactPairTable::Change change = pairs_.Remove(a, b, remaking_);
    if (change == ContactPairTable::Change::Dormant) {
        dormant_.push_back({a, b});
        return;
    }
    if (change != ContactPairTable::Change::Ended) return;
    const bool trigger = contact.GetFixtureA()->IsSensor() || contact.GetFixtureB()->IsSensor();
    Pending& p = Push(*a, *b, false, trigger);
    // An ending contact may have no manifold points left, so collisions use the bounds here as
    // well.
    p.point = OverlapMiddle(contact);
}

void PhysicsSystem::SettleDormant(const Shape2D* leaving) {
    size_t keep = 0;
    for (size_t i = 0; i < dormant_.size(); ++i) {
        const PairKey k = dormant_[i];
        // With a leaving shape only its own pairs are settled now; the others move to the front
        // and wait. With nullptr the whole list is settled.
        if (leaving && k.a != leaving && k.b != leaving) {
            dormant_[keep++] = k;
            continue;
        }
        // Not touching again after its shapes were re-made (or one side goes away): it ended.
        if (pairs_.TakeDormant(k.a, k.b)) {
            // TakeDormant was false for a pair that came back, so that one is dropped without an
            // event. It also forgets the pair, so a pair listed twice gives one exit. The contact
            // no longer exists, so the trigger flag comes from the shapes and the point from their
            // objects' positions.
            Pending& p = Push(*k.a, *k.b, false, k.a->IsTrigger() || k.b->IsTrigger());
            const Vec3 pa = k.a->GetObject().Position();
            const Vec3 pb = k.b->GetObject().Position();
            p.point = {(pa.x + pb.x) * 0.5f, (pa.y + pb.y) * 0.5f};
        }
    }
    dormant_.resize(keep);
}

void PhysicsSystem::Withhold(const Shape2D* shape, const Body2D* body) {
    auto mark = [&](Pending& p) {
        for (int s = 0; s < 2; ++s) {
            // The reference is empty when the shape is gone, and then there is nobody left to
            // silence on that side.
            const Shape2D* c = p.shape[s].get();
            if (!c) continue;
            if (c == shape || (body && c->AttachedBody() == body)) p.deliver[s] = false;
        }
    };
    for (size_t i = 0; i < pendingCount_; ++i) mark(pending_[i]);
    // This starts at the entry being delivered now, so a handler that removes a shape also stops
    // the rest of that entry's calls. Outside Dispatch both numbers are 0 and the loop does
    // nothing.
    for (size_t i = dispatchIndex_; i < dispatchCount_; ++i) mark(dispatching_[i]);
}

PhysicsSystem::Leaving::Leaving(PhysicsSystem* system, const Shape2D* shape, const Body2D* body)
    : system_(system), shape_(shape), body_(body), savedShape_(nullptr), savedBody_(nullptr) {
    if (!system_) return;
    // The earlier values are kept so that scopes can nest: the inner one puts back what the outer
    // one had set.
    savedShape_ = system_->leavingShape_;
    savedBody_ = system_->leavingBody_;
    system_->leavingShape_ = shape;
    system_->leavingBody_ = body;
}

PhysicsSystem::Leaving::~Leaving() {
    if (!system_) return;
    // Push has marked the events queued inside the scope; this marks those that were waiting
    // before it.
    system_->Withhold(shape_, body_);
    system_->leavingShape_ = savedShape_;
    system_->leavingBody_ = savedBody_;
}

PhysicsSystem::Remaking::Remaking(PhysicsSystem* system) : system_(system), saved_(false) {
    if (!system_) return;
    // Restoring the saved value, rather than false, keeps an outer scope in force when an inner
    // one ends.
    saved_ = system_->remaking_;
    system_->remaking_ = true;
}

PhysicsSystem::Remaking::~Remaking() {
    if (system_) system_->remaking_ = saved_;
}

// ---------------------------------------------------------------------------
// Delivery

bool PhysicsSystem::Receives(const Shape2D& c) {
    if (c.IsDestroyed() || !c.IsOnAndEnabled()) return false;
    const Object& o = c.GetObject();
    if (o.IsDestroyed() || !o.IsOn()) return false;
    const Body2D* rb = c.AttachedBody();
    // A shape without a body needs only itself and its object to be on; one with a body also needs
    // the body to want to be enabled.
    return !rb || rb->WantsEnabled();
}

void PhysicsSystem::Dispatch() {
    // A snapshot: contacts that handlers cause wait for the next step.
    std::swap(pending_, dispatching_);
    // The swap exchanges whole vectors, unused entries included, so the count in use has to travel
    // separately.
    dispatchCount_ = pendingCount_;
    pendingCount_ = 0;
    // The index is a member because Withhold reads it when a handler removes something in the
    // middle of delivery.
    for (dispatchIndex_ = 0; dispatchIndex_ < dispatchCount_; ++dispatchIndex_) {
        Pending& p = dispatching_[dispatchIndex_];
        Deliver(p, 0);
        Deliver(p, 1);
    }
    // References are released only after the last delivery, and the entries are then clean for the
    // swap in the next step.
    for (size_t i = 0; i < dispatchCount_; ++i) dispatching_[i].Reset();
    dispatchCount_ = 0;
    dispatchIndex_ = 0;
}

void PhysicsSystem::Deliver(Pending& p, int side) {
    if (!p.deliver[side]) return;
    Shape2D* self = p.shape[side].get();
    if (!self || !Receives(*self)) return;
    Object& own = self->GetObject();
    Body2D* rb = self->AttachedBody();
    Object* bodyObject = rb ? &rb->GetObject() : nullptr;
    // The body's object hears about its child shapes too.
    Ref<Object> second(bodyObject != &own ? bodyObject : nullptr);
    // The shape's own object goes first. The body's object was put in a Ref beforehand, since
    // these handlers may destroy it, and is looked up again afterwards.
    DeliverTo(own, p, side);
    if (Object* o = second.get()) DeliverTo(*o, p, side);
}

void PhysicsSystem::DeliverTo(Object& receiver, Pending& p, int side) {
    using Step = void (Component::*)(const ContactInfo&);
    Step step = nullptr;
    const char* stepName = "";
    if (p.trigger) {
        step = p.begin ? &Component::OnTriggerBegin : &Component::OnTriggerEnd;
        stepName = p.begin ? "OnTriggerBegin" : "OnTriggerEnd";
    } else {
        step = p.begin ? &Component::OnContactBegin : &Component::OnContactEnd;
        stepName = p.begin ? "OnContactBegin" : "OnContactEnd";
    }
    const int other = 1 - side;
    // The receiver is tracked through a Ref because the plain reference could outlive its object
    // once a handler has run.
    const Ref<Object> keep(&receiver);
    for (size_t i = 0;; ++i) {
        // Handlers may deactivate, destroy or move anything: look again before every call.
        Object* o = keep.get();
        Shape2D* self = p.shape[side].get();
        if (!o || !self || !p.deliver[side] || !Receives(*self)) return;
        if (o->IsDestroyed() || !o->IsOn()) return;
        // The list is fetched and its size checked on each pass, as a handler may add or remove
        // components.
        const auto& components = o->Components();
        if (i >= components.size()) return;
        Component* c = components[i].get();
        if (c->IsDestroyed() || !c->IsOnAndEnabled()) continue;

        ContactInfo info;
        info.shape = self;
        info.otherShape = p.shape[other].get();
        info.otherObject = p.object[other].get();
        // The body is reached through the shape, so it is null as well once the other shape is
        // gone.
        info.otherBody = info.otherShape ? info.otherShape->AttachedBody() : nullptr;
        info.point = p.point;
        // The receiver's normal must point towards it. With A left of B the stored normal is (1,
        // 0): side 0, which is A, gets (-1, 0), and side 1 gets (1, 0).
        info.normal = side == 0 ? -p.normal : p.normal;
        info.isTrigger = p.trigger;
        if (!info.otherObject && p.gone[other]) {
            // These point into the entry being delivered. It stays put during the call, because
            // new contacts go to pending_ and not to dispatching_.
            info.goneName = &p.goneName[other];
            info.goneTag = &p.goneTag[other];
        }
        // A standard exception is counted and logged here, and the loop goes on, so one failing
        // component does not keep the event from the others.
        try {
            (c->*step)(info);
        } catch (const std::exception& e) {
            Log::CountException();
            Log::Error("exception in " + o->Path() + " " + std::string(c->TypeName()) + "." + stepName + ": " +
                       e.what());
        }
    }
}

}  // namespace engine
