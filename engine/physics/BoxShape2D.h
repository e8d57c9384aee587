#pragma once
#include "engine/physics/Shape2D.h"

namespace engine {

/// A rectangle shape: `size` in local units, centred on the object (plus `offset`).
class BoxShape2D : public Shape2D {
public:
    Vec2 Size() const { return size_; }
    /// Refused (logged) unless both sides are above 0.
    void SetSize(Vec2 size);

    static void Describe(TypeBuilder<BoxShape2D>& b);

protected:
    void BuildShapes(ShapeBuilder& builder) const override;

private:
    Vec2 size_{1.0f, 1.0f};
};

}  // namespace engine
