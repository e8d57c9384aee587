#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Registry.h"
#include "engine/math/Vec2.h"
#include "engine/physics/BodyPose.h"

class b2Body;

namespace engine {

class Shape2D;
class PhysicsSystem;

/// How a body moves: under forces and contacts, only by its velocity, or not at all.
enum class BodyKind : uint8_t { Dynamic, Kinematic, Static };

/// Motions a body is kept from (bit flags): "released" is LockRotation, "held" LockAll,
/// "vertically held" LockY.
enum class BodyLocks : uint8_t {
    None = 0,
    LockX = 1,
    LockY = 2,
    LockPosition = 3,
    LockRotation = 4,
    LockAll = 7,
};
constexpr BodyLocks operator|(BodyLocks a, BodyLocks b) {
    return static_cast<BodyLocks>(static_cast<uint8_t>(a) | static_cast<uint8_t>(b));
}
constexpr bool HasFlag(BodyLocks set, BodyLocks flag) {
    return (static_cast<uint8_t>(set) & static_cast<uint8_t>(flag)) == static_cast<uint8_t>(flag);
}

/// A 2D physics body for its object. Shapes on the object and on its descendants (down to the
/// next body) move with it. Dynamic bodies fall with the world's gravity (9.81 units/s² down, times
/// gravityScale) and write their pose back to the object after every physics step; moving the object
/// in code teleports the body before the next step. The body is made when the component is first
/// enabled and kept until it is destroyed; a body that is not simulated neither moves nor touches.
class Body2D : public Component {
public:
    BodyKind BodyType() const { return bodyType_; }
    /// Changes the type; open contacts carry over (the shapes are re-made, no extra enter or exit).
    void SetBodyType(BodyKind type);

    float GravityScale() const { return gravityScale_; }
    void SetGravityScale(float scale);
    /// Mass in kilograms (dynamic bodies); refused when not above 0.
    float Mass() const { return mass_; }
    void SetMass(float mass);
    float LinearDamping() const { return linearDamping_; }
    void SetLinearDamping(float drag);
    float AngularDamping() const { return angularDamping_; }
    void SetAngularDamping(float drag);

    /// World units per second.
    Vec2 Velocity() const;
    void SetVelocity(Vec2 velocity);
    /// Degrees per second, counter-clockwise.
    float AngularVelocity() const;
    void SetAngularVelocity(float degreesPerSecond);
    /// A force in newtons applied over the next physics step (dynamic bodies).
    void AddForce(Vec2 force);
    /// An impulse in newton-seconds: the velocity changes at once by impulse / mass (dynamic bodies).
    void AddImpulse(Vec2 impulse);

    BodyLocks Constraints() const;
    void SetConstraints(BodyLocks constraints);
    bool LockRotation() const { return lockRotation_; }
    void SetLockRotation(bool freeze);
    bool LockX() const { return lockX_; }
    void SetLockX(bool freeze);
    bool LockY() const { return lockY_; }
    void SetLockY(bool freeze);

    bool Simulated() const { return simulated_; }
    /// Switching the simulation off ends the body's contacts (their exits are reported after the
    /// next step); switching it on lets them begin afresh.
    void SetSimulated(bool simulated);

    /// The body's world position, in world units (the object's until the body exists).
    Vec2 Position() const;
    bool IsAwake() const;
    void WakeUp();

    static void Describe(TypeBuilder<Body2D>& b);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class PhysicsSystem;
    friend class Shape2D;

    bool WantsEnabled() const { return simulated_ && IsOnAndEnabled() && !IsDestroyed(); }
    /// Makes the Box2D body (on first need: a shape may ask before this component is enabled).
    b2Body* EnsureBody();
    /// The body that carries this body's trigger shapes: the body itself when dynamic, else a
    /// companion that follows it (so triggers meet static and kinematic shapes too).
    b2Body* TriggerBody();
    void ApplyEnabled();
    /// A body that is off follows its object at once (a shape is about to be placed on it).
    void FollowWhileOff();
    void ApplySettings();
    void ApplyMass();
    /// Before a step: teleports, locks, the companion.
    void BeforeStep();
    /// After a step: locks, then the pose goes to the object.
    void AfterStep();
    void Attach(Shape2D& c);
    void Detach(Shape2D& c);

    // Scene-configured
    BodyKind bodyType_ = BodyKind::Dynamic;
    float gravityScale_ = 1.0f;
    float mass_ = 1.0f;
    float linearDamping_ = 0.0f;
    float angularDamping_ = 0.05f;
    bool lockRotation_ = false;
    bool lockX_ = false;
    bool lockY_ = false;
    bool simulated_ = true;
    Vec2 velocity_{};
    float angularVelocity_ = 0.0f;

    // Runtime
    PhysicsSystem* system_ = nullptr;
    b2Body* body_ = nullptr;
    b2Body* triggerBody_ = nullptr;
    std::vector<Shape2D*> shapes_;
    BodyPose pose_{};
    Vec2 lastBodyPosition_{};
    float lastBodyAngle_ = 0.0f;
    Vec2 lock_{};
    size_t listIndex_ = static_cast<size_t>(-1);
};

}  // namespace engine

ENGINE_ENUM_NAMES(engine::BodyKind, "Dynamic", "Kinematic", "Static");
