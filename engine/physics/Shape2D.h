#pragma once
#include <array>
#include <cstddef>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Registry.h"
#include "engine/math/Vec2.h"
#include "engine/physics/BodyPose.h"

class b2Body;
class b2Fixture;

namespace engine {

class ShapeBuilder;
class PhysicsSystem;
class Body2D;

/// Base of the 2D shapes: a shape in its object's local space (moved by `offset`, scaled and
/// turned with the object) that belongs to the nearest Body2D on the object or its ancestors;
/// a shape without one gets a static body of its own that follows the object's transform.
/// A trigger reports overlaps (OnTriggerBegin/Exit2D) with any other shape and never pushes;
/// solid shapes collide and report OnContactBegin/Exit2D when one of the two bodies is dynamic.
/// Shapes are made when the shape is enabled and removed when it is disabled.
class Shape2D : public Component {
public:
    bool IsTrigger() const { return isTrigger_; }
    /// Changing it ends the open contacts (exits) and lets them begin again as the other kind.
    void SetTrigger(bool trigger);
    /// Local-space offset of the shape from the object's origin, in local units.
    Vec2 Offset() const { return offset_; }
    void SetOffset(Vec2 offset);
    float Friction() const { return friction_; }
    void SetFriction(float friction);
    /// Restitution, 0 (no bounce) to 1 (elastic).
    float Restitution() const { return restitution_; }
    void SetRestitution(float restitution);

    /// The body this shape moves with, or nullptr when it has a static body of its own.
    Body2D* AttachedBody() const { return body_; }
    /// True when a world point lies inside the shape (edges have no inside).
    bool OverlapPoint(Vec2 point) const;

    static void Describe(TypeBuilder<Shape2D>& b);

protected:
    void OnEnable() override;
    void OnDisable() override;

    /// Adds the shape, in the object's local space before `offset`, to the builder.
    virtual void BuildShapes(ShapeBuilder& builder) const = 0;
    /// Re-makes the shapes after a shape field changed (open contacts carry over).
    void ShapeChanged();

private:
    friend class PhysicsSystem;
    friend class Body2D;
    friend class ShapeBuilder;

    /// Finds the body to join (or makes one of its own) and makes the shapes.
    void Attach();
    /// Removes the shapes (their contacts end) and leaves the body. A leaving shape gets no
    /// exits of its own; the other sides do.
    void Detach(bool leaving);
    void DestroyFixtures();
    void CreateFixtures();
    b2Body* TargetBody() const;
    /// Before a step: a body of its own follows the object; a changed pose relative to the
    /// body (scale, a child moved under its body) re-makes the shapes. False when the shape
    /// was moved under another body (or out from under its own) and must join again.
    bool BeforeStep();
    /// Leaves its body and joins the nearest one now above it (or makes its own).
    void Rejoin();
    /// Three reference points of the object's local space, seen from the body's frame.
    std::array<float, 6> ShapePlacement() const;

    bool isTrigger_ = false;
    Vec2 offset_{};
    float friction_ = 0.4f;
    float restitution_ = 0.0f;

    PhysicsSystem* system_ = nullptr;
    Body2D* body_ = nullptr;
    b2Body* ownBody_ = nullptr;
    std::vector<b2Fixture*> fixtures_;
    std::array<float, 6> placement_{};
    BodyPose pose_{};
    size_t listIndex_ = static_cast<size_t>(-1);
    /// The world's hierarchy version when the nearest body above was last looked for.
    uint64_t bodySearchVersion_ = 0;
    bool attached_ = false;
};

}  // namespace engine
