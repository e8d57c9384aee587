/*
 * Converts local-space geometry into Box2D fixtures in the body's frame. The constructor fills one
 * fixture definition from the shape's settings, and each add call transforms its points, rejects
 * what Box2D could not handle, and otherwise creates a fixture and appends it to the caller's
 * list. Rejected geometry is only counted, so the caller decides whether to report it.
 */
#include "engine/physics/ShapeBuilder.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Object.h"
#include "engine/physics/Shape2D.h"

namespace engine {

ShapeBuilder::ShapeBuilder(const Shape2D& shape, b2Body& body, std::vector<b2Fixture*>& out)
    : shape_(shape), object_(shape.GetObject()), body_(body), out_(out) {
    def_.isSensor = shape.IsTrigger();
    def_.friction = shape.Friction();
    def_.restitution = shape.Restitution();
    def_.restitutionThreshold = 0.5f;
    // Triggers add no mass; solid shapes share the body's mass by area.
    def_.density = shape.IsTrigger() ? 0.0f : 1.0f;
    // Leads from a fixture back to its shape, so the shape must outlive its fixtures.
    def_.userData.pointer = reinterpret_cast<uintptr_t>(&shape);
    const Vec3 s = object_.LossyScale();
    // Absolute values, so mirroring does not make a radius negative: scales of 2 and -3 give 3.
    radiusScale_ = std::max(std::fabs(s.x), std::fabs(s.y));
}

b2Vec2 ShapeBuilder::ToBody(Vec2 local) const {
    const Vec3 world = object_.TransformPoint(Vec3(local + shape_.Offset(), 0.0f));
    return b2MulT(body_.GetTransform(), b2Vec2(world.x, world.y));
}

void ShapeBuilder::Create(const b2Shape& shape) {
    // Points at the caller's local shape, which is enough because CreateFixture copies it.
    def_.shape = &shape;
    out_.push_back(body_.CreateFixture(&def_));
}

bool ShapeBuilder::InReach(b2Vec2 p) {
    if (std::isfinite(p.x) && std::isfinite(p.y) && std::fabs(p.x) <= kReach && std::fabs(p.y) <= kReach) return true;
    ++beyondReach_;
    return false;
}

void ShapeBuilder::AddCircle(Vec2 centre, float radius) {
    const float r = radius * radiusScale_;
    const b2Vec2 p = ToBody(centre);
    // The radius is tested as if it were a point. The short circuit means a circle adds at most
    // one to beyondReach_.
    if (!InReach(p) || !InReach(b2Vec2(r, 0.0f))) {
        ++skipped_;
        return;
    }
    // Also drops zero and negative radii.
    if (!(r > b2_linearSlop * 0.5f)) {
        ++skipped_;
        return;
    }
    b2CircleShape circle;
    circle.m_p = p;
    circle.m_radius = r;
    Create(circle);
}

void ShapeBuilder::AddBox(Vec2 centre, Vec2 size) {
    const Vec2 h = size * 0.5f;
    const Vec2 corners[4] = {centre + Vec2{-h.x, -h.y}, centre + Vec2{h.x, -h.y}, centre + Vec2{h.x, h.y},
                             centre + Vec2{-h.x, h.y}};
    AddConvex(corners, 4);
}

void ShapeBuilder::AddConvex(const Vec2* points, size_t count) {
    if (count < 3 || count > static_cast<size_t>(b2_maxPolygonVertices)) {
        ++skipped_;
        return;
    }
    b2Vec2 v[b2_maxPolygonVertices];
    for (size_t i = 0; i < count; ++i) {
        v[i] = ToBody(points[i]);
        if (!InReach(v[i])) {
            ++skipped_;
            return;
        }
    }
    // Box2D gives up on points closer than its slop and on flat polygons: leave such shapes out.
    float area = 0.0f;
    for (size_t i = 0; i < count; ++i) {
        const b2Vec2& a = v[i];
        const b2Vec2& b = v[(i + 1) % count];
        // The shoelace sum gives twice the signed area: 2 for a counter-clockwise unit square, -2
        // once mirrored. Hence the absolute value and the half below.
        area += a.x * b.y - b.x * a.y;
        for (size_t j = i + 1; j < count; ++j) {
            // Compares every pair, not just neighbours, since Box2D merges any points that lie
            // this close.
            if (b2DistanceSquared(v[i], v[j]) < b2_linearSlop * b2_linearSlop) {
                ++skipped_;
                return;
            }
        }
    }
    if (!(std::fabs(area) * 0.5f > b2_linearSlop * b2_linearSlop * 4.0f) || !std::isfinite(area)) {
        ++skipped_;
        return;
    }
    b2PolygonShape polygon;
    // Box2D builds the convex hull itself, so points whose winding was flipped by a negative scale
    // are fine.
    polygon.Set(v, static_cast<int32>(count));
    Create(polygon);
}

void ShapeBuilder::AddEdge(Vec2 a, Vec2 b) {
    const b2Vec2 pa = ToBody(a);
    const b2Vec2 pb = ToBody(b);
    if (!InReach(pa) || !InReach(pb)) {
        ++skipped_;
        return;
    }
    // An edge whose ends nearly coincide has no usable direction, so it is dropped.
    if (!(b2DistanceSquared(pa, pb) > b2_linearSlop * b2_linearSlop)) {
        ++skipped_;
        return;
    }
    b2EdgeShape edge;
    edge.SetTwoSided(pa, pb);
    Create(edge);
}

}  // namespace engine
