#pragma once
#include "engine/physics/Collider2D.h"

namespace engine {

/// A rectangle collider: `size` in local units, centred on the object (plus `offset`).
class BoxCollider2D : public Collider2D {
public:
    Vec2 Size() const { return size_; }
    /// Refused (logged) unless both sides are above 0.
    void SetSize(Vec2 size);

    static void Describe(TypeBuilder<BoxCollider2D>& b);

protected:
    void BuildShapes(ColliderShapeBuilder& builder) const override;

private:
    Vec2 size_{1.0f, 1.0f};
};

}  // namespace engine
