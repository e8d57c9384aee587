#pragma once
#include <cstdint>

#include "engine/physics/Collider2D.h"

namespace engine {

/// Which way a capsule's straight part runs.
enum class CapsuleDirection2D : uint8_t { Vertical, Horizontal };

/// A capsule collider: `size` in local units with round ends along `direction`, their radius half
/// the width across; when the length is not above the width it is a circle. Made of a box and two circles.
class CapsuleCollider2D : public Collider2D {
public:
    Vec2 Size() const { return size_; }
    /// Refused (logged) unless both sides are above 0.
    void SetSize(Vec2 size);
    CapsuleDirection2D Direction() const { return direction_; }
    void SetDirection(CapsuleDirection2D direction);

    static void Describe(TypeBuilder<CapsuleCollider2D>& b);

protected:
    void BuildShapes(ColliderShapeBuilder& builder) const override;

private:
    Vec2 size_{0.5f, 1.0f};
    CapsuleDirection2D direction_ = CapsuleDirection2D::Vertical;
};

}  // namespace engine

ENGINE_ENUM_NAMES(engine::CapsuleDirection2D, "Vertical", "Horizontal");
