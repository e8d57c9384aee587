/*
 * Turns an outline of points into the convex pieces that make up the physics shape. Triangulate
 * does both the refusing and the cutting: the validator registered in Describe and SetPoints run
 * it only for its verdict and drop the triangles, and BuildShapes runs it again when it needs
 * them. Cutting works on a counter-clockwise copy, because the turn, inside and convexity tests
 * read their signs that way. The stored points keep the winding they were given.
 */
#include "engine/physics/PolygonShape2D.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Object.h"
#include "engine/data/Log.h"
#include "engine/physics/ShapeBuilder.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(PolygonShape2D, "PolygonShape2D");

namespace {

constexpr size_t kMaxConvexPoints = 8;

// Twice the signed area of triangle abc: above 0 when c lies left of the line from a to b, 0 when
// the three are in line.
float Cross(Vec2 a, Vec2 b, Vec2 c) { return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x); }

// Shoelace sum, positive for counter-clockwise points. The default square adds 0.5 for each of its
// four edges, 2 in all, and halving gives an area of 1.
float SignedArea(const std::vector<Vec2>& p) {
    float a = 0.0f;
    for (size_t i = 0; i < p.size(); ++i) {
        const Vec2& u = p[i];
        const Vec2& v = p[(i + 1) % p.size()];
        a += u.x * v.y - v.x * u.y;
    }
    return a * 0.5f;
}

bool SegmentsCross(Vec2 a, Vec2 b, Vec2 c, Vec2 d) {
    // Each segment's ends must lie strictly on opposite sides of the other; an end that only
    // touches gives a 0 and is not a crossing.
    const float d1 = Cross(c, d, a);
    const float d2 = Cross(c, d, b);
    const float d3 = Cross(a, b, c);
    const float d4 = Cross(a, b, d);
    return ((d1 > 0) != (d2 > 0)) && ((d3 > 0) != (d4 > 0)) && d1 != 0 && d2 != 0 && d3 != 0 && d4 != 0;
}

bool InsideOrOn(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
    return Cross(a, b, p) >= 0.0f && Cross(b, c, p) >= 0.0f && Cross(c, a, p) >= 0.0f;
}

/// True for a counter-clockwise polygon whose every turn is to the left (or straight).
bool IsConvex(const std::vector<Vec2>& p) {
    // Looks at turns alone, so a star that winds twice would pass; Triangulate's crossing test is
    // what refuses such points.
    for (size_t i = 0; i < p.size(); ++i) {
        if (Cross(p[i], p[(i + 1) % p.size()], p[(i + 2) % p.size()]) < 0.0f) return false;
    }
    return true;
}

void Check(const PolygonShape2D& c, ValidationReport& report) {
    std::vector<Vec2> triangles;
    std::string why;
    if (!PolygonShape2D::Triangulate(c.Points(), triangles, why)) report.Fail("points", why);
}

}  // namespace

bool PolygonShape2D::Triangulate(const std::vector<Vec2>& points, std::vector<Vec2>& triangles, std::string& why) {
    triangles.clear();
    const size_t n = points.size();
    if (n < 3) return (why = "needs at least 3 points, found " + std::to_string(n), false);
    for (const Vec2& p : points) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) return (why = "has a point that is not a finite number", false);
    }
    const float area = SignedArea(points);
    // Written as a negated comparison so that a NaN area is refused too.
    if (!(std::fabs(area) > 1e-6f)) return (why = "the points enclose no area", false);
    for (size_t i = 0; i < n; ++i) {
        for (size_t j = i + 1; j < n; ++j) {
            if (points[i] == points[j]) return (why = "points " + std::to_string(i) + " and " + std::to_string(j) + " coincide", false);
            // Neighbouring edges share a point and are skipped, as are the first and last edge,
            // which meet at point 0.
            if (j == i + 1 || (i == 0 && j == n - 1)) continue;
            if (SegmentsCross(points[i], points[(i + 1) % n], points[j], points[(j + 1) % n])) {
                return (why = "edges " + std::to_string(i) + " and " + std::to_string(j) + " cross", false);
            }
        }
    }
    std::vector<Vec2> ring(points);
    if (area < 0.0f) std::reverse(ring.begin(), ring.end());
    // Ear clipping: cut off a convex corner with no other point inside it, until a triangle is left.
    while (ring.size() > 3) {
        bool cut = false;
        const size_t m = ring.size();
        // One corner goes per pass, and the scan restarts on the shorter ring. For (0,0), (4,0),
        // (1,1), (0,4), the corner at (0,0) is passed over because (1,1) lies inside it; the one
        // at (4,0) is cut, and (0,0), (1,1), (0,4) remain as the last triangle.
        for (size_t i = 0; i < m && !cut; ++i) {
            const Vec2 a = ring[(i + m - 1) % m];
            const Vec2 b = ring[i];
            const Vec2 c = ring[(i + 1) % m];
            const float turn = Cross(a, b, c);
            if (turn == 0.0f) {  // a straight corner adds nothing
                ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(i));
                cut = true;
                break;
            }
            if (turn < 0.0f) continue;
            bool empty = true;
            for (size_t k = 0; k < m && empty; ++k) {
                if (k == i || k == (i + m - 1) % m || k == (i + 1) % m) continue;
                if (InsideOrOn(ring[k], a, b, c)) empty = false;
            }
            if (!empty) continue;
            triangles.insert(triangles.end(), {a, b, c});
            ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(i));
            cut = true;
        }
        if (!cut) return (why = "the points do not form a simple polygon", false);
    }
    // The last three points may be in line, and then add no triangle.
    if (Cross(ring[0], ring[1], ring[2]) > 0.0f) triangles.insert(triangles.end(), {ring[0], ring[1], ring[2]});
    if (triangles.empty()) return (why = "the points enclose no area", false);
    return true;
}

void PolygonShape2D::Describe(TypeBuilder<PolygonShape2D>& b) {
    b.Inherit<Shape2D>();
    b.Field("points", &PolygonShape2D::points_);
    b.Validate(&Check);
}

void PolygonShape2D::SetPoints(std::vector<Vec2> points) {
    std::vector<Vec2> triangles;
    std::string why;
    if (!Triangulate(points, triangles, why)) {
        Log::Error(GetObject().Path() + " PolygonShape2D: points refused (" + why + "); kept the old ones");
        return;
    }
    points_ = std::move(points);
    ShapeChanged();
}

void PolygonShape2D::BuildShapes(ShapeBuilder& builder) const {
    std::vector<Vec2> ring(points_);
    if (SignedArea(ring) < 0.0f) std::reverse(ring.begin(), ring.end());
    if (ring.size() <= kMaxConvexPoints && IsConvex(ring)) {
        builder.AddConvex(ring.data(), ring.size());
        return;
    }
    std::vector<Vec2> triangles;
    std::string why;
    if (!Triangulate(points_, triangles, why)) return;  // refused at load; nothing to build
    for (size_t i = 0; i + 2 < triangles.size(); i += 3) builder.AddConvex(&triangles[i], 3);
}

}  // namespace engine
