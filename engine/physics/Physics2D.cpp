/*
 * Answers point and ray queries by handing Box2D a callback object that maps fixtures back to
 * shapes and gathers the results. Box2D reports fixtures in no useful order, and a shape may own
 * several, so the code here does the ordering and drops the repeats. Ray queries first ask which
 * shapes contain the origin, because Box2D's ray cast passes over a solid shape that the ray
 * starts in. With no current PhysicsSystem the queries come back empty.
 */
#include "engine/physics/Physics2D.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Object.h"
#include "engine/physics/Shape2D.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Body2D.h"

namespace engine {

namespace {

/// Rays longer than this are cut to it (Box2D needs a finite segment).
constexpr float kLongestRay = 100000.0f;
constexpr float kPointSlop = 1e-4f;

Shape2D* ShapeOf(b2Fixture* f) { return reinterpret_cast<Shape2D*>(f->GetUserData().pointer); }

/// Nearest the camera first, then the first created.
bool Before(const Shape2D* a, const Shape2D* b) {
    const float za = a->GetObject().Position().z;
    const float zb = b->GetObject().Position().z;
    if (za != zb) return za < zb;
    return a->Sequence() < b->Sequence();
}

// A fixture may still be in the world while its shape is destroyed or switched off, so each
// callback asks this first.
bool Usable(const Shape2D* c) { return c && !c->IsDestroyed() && c->IsOnAndEnabled(); }

// The box only has to find candidates; TestPoint then decides with the exact point, so the slop
// does not widen the answer.
b2AABB AroundPoint(b2Vec2 p) {
    b2AABB box{};
    box.lowerBound = p - b2Vec2(kPointSlop, kPointSlop);
    box.upperBound = p + b2Vec2(kPointSlop, kPointSlop);
    return box;
}

class FirstAtPoint : public b2QueryCallback {
public:
    explicit FirstAtPoint(b2Vec2 p) : point_(p) {}
    bool ReportFixture(b2Fixture* fixture) override {
        Shape2D* c = ShapeOf(fixture);
        // Returning true goes on with the query; a later fixture may belong to a shape that comes
        // before this one.
        if (!Usable(c) || !fixture->TestPoint(point_)) return true;
        if (!best || Before(c, best)) best = c;
        return true;
    }
    Shape2D* best = nullptr;

private:
    b2Vec2 point_;
};

class AllAtPoint : public b2QueryCallback {
public:
    AllAtPoint(b2Vec2 p, std::vector<Shape2D*>& out) : point_(p), out_(out) {}
    bool ReportFixture(b2Fixture* fixture) override {
        Shape2D* c = ShapeOf(fixture);
        if (Usable(c) && fixture->TestPoint(point_)) out_.push_back(c);
        return true;
    }

private:
    b2Vec2 point_;
    std::vector<Shape2D*>& out_;
};

void SortUnique(std::vector<Shape2D*>& list) {
    // A shape with several fixtures was pushed once for each one that holds the point. Sorting
    // puts the repeats side by side, as std::unique needs.
    std::sort(list.begin(), list.end(), [](const Shape2D* a, const Shape2D* b) { return Before(a, b); });
    list.erase(std::unique(list.begin(), list.end()), list.end());
}

RayHit2D HitOf(Shape2D* c, Vec2 point, Vec2 normal, float distance) {
    RayHit2D hit;
    hit.shape = c;
    hit.object = &c->GetObject();
    hit.body = c->AttachedBody();
    hit.point = point;
    hit.normal = normal;
    hit.distance = distance;
    return hit;
}

class NearestOnRay : public b2RayCastCallback {
public:
    float ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal, float fraction) override {
        Shape2D* c = ShapeOf(fixture);
        if (!Usable(c)) return -1.0f;  // ignore and go on
        // On an exact tie the order of Before decides, so the result does not hang on the order in
        // which Box2D visits fixtures.
        if (!best || fraction < bestFraction || (fraction == bestFraction && Before(c, best))) {
            best = c;
            bestFraction = fraction;
            bestPoint = {point.x, point.y};
            bestNormal = {normal.x, normal.y};
        }
        // Returning the fraction clips the ray to this hit, so Box2D can skip what lies farther
        // away.
        return fraction;
    }
    Shape2D* best = nullptr;
    float bestFraction = 1.0f;
    Vec2 bestPoint{};
    Vec2 bestNormal{};
};

class AllOnRay : public b2RayCastCallback {
public:
    AllOnRay(std::vector<RayHit2D>& out, float length) : out_(out), length_(length) {}
    float ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal, float fraction) override {
        Shape2D* c = ShapeOf(fixture);
        if (Usable(c)) out_.push_back(HitOf(c, {point.x, point.y}, {normal.x, normal.y}, fraction * length_));
        // Returning 1 leaves the ray at full length, so fixtures behind this one are reported too.
        return 1.0f;
    }

private:
    std::vector<RayHit2D>& out_;
    float length_;
};

}  // namespace

Vec2 Physics2D::Gravity() {
    PhysicsSystem* s = PhysicsSystem::Current();
    // The fallback equals the gravity a new PhysicsSystem starts with.
    return s ? s->Gravity() : Vec2{0.0f, -9.81f};
}

void Physics2D::SetGravity(Vec2 gravity) {
    if (PhysicsSystem* s = PhysicsSystem::Current()) s->SetGravity(gravity);
}

Shape2D* Physics2D::OverlapPoint(Vec2 point) {
    PhysicsSystem* s = PhysicsSystem::Current();
    if (!s || !std::isfinite(point.x) || !std::isfinite(point.y)) return nullptr;
    const b2Vec2 p(point.x, point.y);
    FirstAtPoint query(p);
    s->World2D().QueryAABB(&query, AroundPoint(p));
    return query.best;
}

size_t Physics2D::OverlapPointAll(Vec2 point, std::vector<Shape2D*>& out) {
    out.clear();
    PhysicsSystem* s = PhysicsSystem::Current();
    if (!s || !std::isfinite(point.x) || !std::isfinite(point.y)) return 0;
    const b2Vec2 p(point.x, point.y);
    AllAtPoint query(p, out);
    s->World2D().QueryAABB(&query, AroundPoint(p));
    SortUnique(out);
    return out.size();
}

RayHit2D Physics2D::Raycast(Vec2 origin, Vec2 direction, float distance) {
    PhysicsSystem* s = PhysicsSystem::Current();
    if (!s || !std::isfinite(origin.x) || !std::isfinite(origin.y) || std::isnan(distance) || distance < 0.0f) return {};
    // A ray that starts inside a shape hits it where it starts.
    const float length = direction.Length();
    if (Shape2D* inside = OverlapPoint(origin)) {
        // This runs before the direction is checked, so a zero direction still finds a shape at
        // the origin; the hit then has a zero normal, as there is no way back along the ray.
        const Vec2 back = length > 1e-6f ? -direction / length : Vec2{};
        return HitOf(inside, origin, back, 0.0f);
    }
    // The negated comparison also turns away a NaN length, which a plain length <= 1e-6f would let
    // through.
    if (!(length > 1e-6f) || !std::isfinite(length) || distance == 0.0f) return {};
    const Vec2 d = direction / length;
    // The default distance is infinite, and an infinite end point would be useless to Box2D.
    const float reach = std::min(distance, kLongestRay);
    NearestOnRay ray;
    s->World2D().RayCast(&ray, {origin.x, origin.y}, {origin.x + d.x * reach, origin.y + d.y * reach});
    if (!ray.best) return {};
    // Fractions are relative to the cut ray, not to the distance asked for: 0.25 on a reach of 40
    // is 10 units.
    return HitOf(ray.best, ray.bestPoint, ray.bestNormal, ray.bestFraction * reach);
}

size_t Physics2D::RaycastAll(Vec2 origin, Vec2 direction, float distance, std::vector<RayHit2D>& out) {
    out.clear();
    PhysicsSystem* s = PhysicsSystem::Current();
    if (!s || !std::isfinite(origin.x) || !std::isfinite(origin.y) || std::isnan(distance) || distance < 0.0f) return 0;
    const float length = direction.Length();
    const Vec2 back = length > 1e-6f ? -direction / length : Vec2{};
    // The system's scratch vector is borrowed to reuse its capacity. It is emptied again once the
    // hits at distance 0 are copied out.
    std::vector<Shape2D*>& inside = s->QueryScratch();
    OverlapPointAll(origin, inside);
    for (Shape2D* c : inside) out.push_back(HitOf(c, origin, back, 0.0f));
    inside.clear();
    if (length > 1e-6f && std::isfinite(length) && distance > 0.0f) {
        const Vec2 d = direction / length;
        const float reach = std::min(distance, kLongestRay);
        AllOnRay ray(out, reach);
        s->World2D().RayCast(&ray, {origin.x, origin.y}, {origin.x + d.x * reach, origin.y + d.y * reach});
    }
    // Nearest first; a shape made of several shapes counts once, at its nearest hit.
    std::sort(out.begin(), out.end(), [](const RayHit2D& a, const RayHit2D& b) {
        if (a.distance != b.distance) return a.distance < b.distance;
        if (a.shape != b.shape) return Before(a.shape, b.shape);
        return false;
    });
    // The list is packed in place. As it is sorted, the first hit of a shape is its nearest: A at
    // 0, B at 2, A at 5 becomes A at 0, B at 2. This also drops a second hit on a shape that the
    // ray started in.
    size_t keep = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        bool seen = false;
        for (size_t j = 0; j < keep && !seen; ++j) seen = out[j].shape == out[i].shape;
        if (!seen) out[keep++] = out[i];
    }
    out.resize(keep);
    return keep;
}

}  // namespace engine
