#pragma once
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/System.h"
#include "engine/math/Vec2.h"
#include "engine/physics/ContactPairTable.h"

class b2World;
class b2Body;
class b2Contact;
struct b2BodyDef;

namespace engine {

class Shape2D;
class Object;
class Body2D;

/// The 2D physics system. Owns the Box2D world; at each fixed step it moves bodies whose objects
/// were moved by code, steps Box2D, writes the moving bodies' poses back to their objects, then
/// delivers the step's contact entries and exits to every enabled component of both objects, and
/// of a shape's body object when the shape sits on a child (never inside Box2D's callbacks).
/// Contacts that end because a shape, a body or an object goes away are queued and delivered
/// after the next step, ahead of that step's own contacts (so leaving and coming back in one frame
/// reads as an exit, then an entry).
class PhysicsSystem : public System {
public:
    PhysicsSystem();
    ~PhysicsSystem() override;

    /// The running system, or nullptr outside an engine.
    static PhysicsSystem* Current() { return current_; }

    void Start(const EngineConfig& config) override;
    void FixedStep(double step) override;
    void Stop() override;

    /// World units per second squared; (0, -9.81) by default.
    Vec2 Gravity() const;
    void SetGravity(Vec2 gravity);
    b2World& World2D() { return *world_; }
    /// Box2D bodies alive (bodies are made at load, never per frame).
    int BodyCount() const;
    /// Contacts waiting for the next step's dispatch.
    size_t PendingContacts() const { return pendingCount_; }

    // Used by the physics components.
    b2Body* CreateBody(const b2BodyDef& def);
    void DestroyBody(b2Body* body);
    void Register(Body2D& body);
    void Unregister(Body2D& body);
    void Register(Shape2D& shape);
    void Unregister(Shape2D& shape);
    /// Wakes the bodies touching or overlapping a body that was moved by hand.
    void WakeAround(b2Body* body);
    /// Ends the dormant pairs of a shape that goes away (see Remaking).
    void EndDormant(const Shape2D& leaving) { SettleDormant(&leaving); }
    /// Reserved storage for queries that gather shapes (no allocation per query).
    std::vector<Shape2D*>& QueryScratch() { return queryScratch_; }

    /// While alive, contacts that end belong to a shape or body going away: their exits are not
    /// reported to it (it gets no further contacts), only to the other side.
    class Leaving {
    public:
        Leaving(PhysicsSystem* system, const Shape2D* shape, const Body2D* body);
        ~Leaving();
        Leaving(const Leaving&) = delete;
        Leaving& operator=(const Leaving&) = delete;

    private:
        PhysicsSystem* system_;
        const Shape2D* shape_;
        const Body2D* body_;
        const Shape2D* savedShape_;
        const Body2D* savedBody_;
    };
    /// While alive, shapes being re-made keep their contacts open (no exit, no second entry).
    class Remaking {
    public:
        explicit Remaking(PhysicsSystem* system);
        ~Remaking();
        Remaking(const Remaking&) = delete;
        Remaking& operator=(const Remaking&) = delete;

    private:
        PhysicsSystem* system_;
        bool saved_;
    };

private:
    class Listener;
    class Filter;
    friend class Listener;

    /// A contact change waiting for delivery; slots are reused, never freed in play.
    struct Pending {
        Ref<Shape2D> shape[2];
        Ref<Object> object[2];
        std::string goneName[2];
        std::string goneTag[2];
        bool gone[2] = {false, false};
        bool deliver[2] = {true, true};
        bool begin = false;
        bool trigger = false;
        Vec2 point{};
        Vec2 normal{};  // from side 0 towards side 1
        void Reset();
    };

    void OnBegin(b2Contact& contact);
    void OnEnd(b2Contact& contact);
    Pending& Push(Shape2D& a, Shape2D& b, bool begin, bool trigger);
    /// Marks the undelivered contacts of a leaving shape or body as not for it.
    void Withhold(const Shape2D* shape, const Body2D* body);
    /// Ends the dormant pairs of a shape that goes away (or, with nullptr, those not revived).
    void SettleDormant(const Shape2D* leaving);
    void Dispatch();
    void Deliver(Pending& p, int side);
    void DeliverTo(Object& receiver, Pending& p, int side);
    static bool Receives(const Shape2D& c);

    std::unique_ptr<b2World> world_;
    std::unique_ptr<Listener> listener_;
    std::unique_ptr<Filter> filter_;
    std::vector<Body2D*> bodies_;
    std::vector<Shape2D*> shapes_;
    ContactPairTable pairs_;
    struct PairKey {
        Shape2D* a;
        Shape2D* b;
    };
    std::vector<PairKey> dormant_;
    std::vector<Pending> pending_;
    size_t pendingCount_ = 0;
    std::vector<Pending> dispatching_;
    size_t dispatchCount_ = 0;
    size_t dispatchIndex_ = 0;
    std::vector<Shape2D*> queryScratch_;
    std::vector<Ref<Shape2D>> rejoin_;
    const Shape2D* leavingShape_ = nullptr;
    const Body2D* leavingBody_ = nullptr;
    bool remaking_ = false;

    static PhysicsSystem* current_;
};

}  // namespace engine
