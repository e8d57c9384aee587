#pragma once
#include <cstddef>
#include <vector>

#include <box2d/box2d.h>

#include "engine/math/Vec2.h"

namespace engine {

class Shape2D;
class Object;

/// Turns a shape's local-space shapes into Box2D fixtures on its body: each point goes through the
/// object's transform (offset, scale, rotation, parents) and then into the body's frame. Shapes too
/// small to simulate after scaling are left out. Used while a shape makes its shapes.
class ShapeBuilder {
public:
    ShapeBuilder(const Shape2D& shape, b2Body& body, std::vector<b2Fixture*>& out);

    /// A circle; the radius scales with the larger of the object's x and y scales.
    void AddCircle(Vec2 centre, float radius);
    /// An axis-aligned box in local space, given by its centre and full size.
    void AddBox(Vec2 centre, Vec2 size);
    /// A convex polygon of 3 to 8 points.
    void AddConvex(const Vec2* points, size_t count);
    /// A two-sided segment.
    void AddEdge(Vec2 a, Vec2 b);
    /// Shapes left out because they were too small.
    int Skipped() const { return skipped_; }
    /// Shapes left out because a point or radius was not finite or beyond kReach units from the
    /// body (Box2D's mass and contact sums overflow there and its checks abort).
    int BeyondReach() const { return beyondReach_; }
    static constexpr float kReach = 1.0e5f;

private:
    b2Vec2 ToBody(Vec2 local) const;
    void Create(const b2Shape& shape);

    const Shape2D& shape_;
    const Object& object_;
    b2Body& body_;
    std::vector<b2Fixture*>& out_;
    b2FixtureDef def_{};
    float radiusScale_ = 1.0f;
    bool InReach(b2Vec2 p);
    int skipped_ = 0;
    int beyondReach_ = 0;
};

}  // namespace engine
