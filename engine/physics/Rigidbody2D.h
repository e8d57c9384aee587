#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/data/Registry.h"
#include "engine/math/Vec2.h"
#include "engine/physics/BodyPose.h"

class b2Body;

namespace engine {

class Collider2D;
class PhysicsSystem;

/// How a body moves: under forces and contacts, only by its velocity, or not at all.
enum class RigidbodyType2D : uint8_t { Dynamic, Kinematic, Static };

/// Motions a body is kept from (bit flags): "released" is FreezeRotation, "held" FreezeAll,
/// "vertically held" FreezePositionY.
enum class RigidbodyConstraints2D : uint8_t {
    None = 0,
    FreezePositionX = 1,
    FreezePositionY = 2,
    FreezePosition = 3,
    FreezeRotation = 4,
    FreezeAll = 7,
};
constexpr RigidbodyConstraints2D operator|(RigidbodyConstraints2D a, RigidbodyConstraints2D b) {
    return static_cast<RigidbodyConstraints2D>(static_cast<uint8_t>(a) | static_cast<uint8_t>(b));
}
constexpr bool HasFlag(RigidbodyConstraints2D set, RigidbodyConstraints2D flag) {
    return (static_cast<uint8_t>(set) & static_cast<uint8_t>(flag)) == static_cast<uint8_t>(flag);
}

/// A 2D physics body for its object. Colliders on the object and on its descendants (down to the
/// next body) move with it. Dynamic bodies fall with the world's gravity (9.81 units/s² down, times
/// gravityScale) and write their pose back to the object after every physics step; moving the object
/// in code teleports the body before the next step. The body is made when the component is first
/// enabled and kept until it is destroyed; a body that is not simulated neither moves nor touches.
class Rigidbody2D : public Component {
public:
    RigidbodyType2D BodyType() const { return bodyType_; }
    /// Changes the type; open contacts carry over (the shapes are re-made, no extra enter or exit).
    void SetBodyType(RigidbodyType2D type);

    float GravityScale() const { return gravityScale_; }
    void SetGravityScale(float scale);
    /// Mass in kilograms (dynamic bodies); refused when not above 0.
    float Mass() const { return mass_; }
    void SetMass(float mass);
    float LinearDrag() const { return linearDrag_; }
    void SetLinearDrag(float drag);
    float AngularDrag() const { return angularDrag_; }
    void SetAngularDrag(float drag);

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

    RigidbodyConstraints2D Constraints() const;
    void SetConstraints(RigidbodyConstraints2D constraints);
    bool FreezeRotation() const { return freezeRotation_; }
    void SetFreezeRotation(bool freeze);
    bool FreezePositionX() const { return freezePositionX_; }
    void SetFreezePositionX(bool freeze);
    bool FreezePositionY() const { return freezePositionY_; }
    void SetFreezePositionY(bool freeze);

    bool Simulated() const { return simulated_; }
    /// Switching the simulation off ends the body's contacts (their exits are reported after the
    /// next step); switching it on lets them begin afresh.
    void SetSimulated(bool simulated);

    /// The body's world position, in world units (the object's until the body exists).
    Vec2 Position() const;
    bool IsAwake() const;
    void WakeUp();

    static void Describe(TypeBuilder<Rigidbody2D>& b);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class PhysicsSystem;
    friend class Collider2D;

    bool WantsEnabled() const { return simulated_ && IsActiveAndEnabled() && !IsDestroyed(); }
    /// Makes the Box2D body (on first need: a collider may ask before this component is enabled).
    b2Body* EnsureBody();
    /// The body that carries this body's trigger shapes: the body itself when dynamic, else a
    /// companion that follows it (so triggers meet static and kinematic shapes too).
    b2Body* TriggerBody();
    void ApplyEnabled();
    /// A body that is off follows its object at once (a collider is about to be placed on it).
    void FollowWhileOff();
    void ApplySettings();
    void ApplyMass();
    /// Before a step: teleports, locks, the companion.
    void BeforeStep();
    /// After a step: locks, then the pose goes to the object.
    void AfterStep();
    void Attach(Collider2D& c);
    void Detach(Collider2D& c);

    // Scene-configured
    RigidbodyType2D bodyType_ = RigidbodyType2D::Dynamic;
    float gravityScale_ = 1.0f;
    float mass_ = 1.0f;
    float linearDrag_ = 0.0f;
    float angularDrag_ = 0.05f;
    bool freezeRotation_ = false;
    bool freezePositionX_ = false;
    bool freezePositionY_ = false;
    bool simulated_ = true;
    Vec2 velocity_{};
    float angularVelocity_ = 0.0f;

    // Runtime
    PhysicsSystem* system_ = nullptr;
    b2Body* body_ = nullptr;
    b2Body* triggerBody_ = nullptr;
    std::vector<Collider2D*> colliders_;
    BodyPose pose_{};
    Vec2 lastBodyPosition_{};
    float lastBodyAngle_ = 0.0f;
    Vec2 lock_{};
    size_t listIndex_ = static_cast<size_t>(-1);
};

}  // namespace engine

ENGINE_ENUM_NAMES(engine::RigidbodyType2D, "Dynamic", "Kinematic", "Static");
