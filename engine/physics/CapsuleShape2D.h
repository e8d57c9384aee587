#pragma once
#include <cstdint>

#include "engine/physics/Shape2D.h"

namespace engine {

/// Which way a capsule's straight part runs.
enum class CapsuleDirection : uint8_t { Vertical, Horizontal };

/// A capsule shape: `size` in local units with round ends along `direction`, their radius half
/// the width across; when the length is not above the width it is a circle. Made of a box and two circles.
class CapsuleShape2D : public Shape2D {
public:
    Vec2 Size() const { return size_; }
    /// Refused (logged) unless both sides are above 0.
    void SetSize(Vec2 size);
    CapsuleDirection Direction() const { return direction_; }
    void SetDirection(CapsuleDirection direction);

    static void Describe(TypeBuilder<CapsuleShape2D>& b);

protected:
    void BuildShapes(ShapeBuilder& builder) const override;

private:
    Vec2 size_{0.5f, 1.0f};
    CapsuleDirection direction_ = CapsuleDirection::Vertical;
};

}  // namespace engine

ENGINE_ENUM_NAMES(engine::CapsuleDirection, "Vertical", "Horizontal");
