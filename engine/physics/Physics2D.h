#pragma once
#include <cstddef>
#include <limits>
#include <vector>

#include "engine/math/Vec2.h"
#include "engine/physics/RayHit2D.h"

namespace engine {

class Shape2D;

/// Queries of the 2D physics world, callable from any step outside the physics solver. They see
/// enabled shapes of simulated bodies, triggers included. Where several shapes qualify, the one
/// nearest the camera (lowest world z) comes first, then the first created. No query allocates
/// (results go into the caller's vectors, which keep their capacity).
class Physics2D {
public:
    /// World units per second squared.
    static Vec2 Gravity();
    static void SetGravity(Vec2 gravity);

    /// The first shape containing a world point, or nullptr.
    static Shape2D* OverlapPoint(Vec2 point);
    /// Every shape containing a world point, first one first; returns how many.
    static size_t OverlapPointAll(Vec2 point, std::vector<Shape2D*>& out);
    /// The nearest shape along a ray of `distance` world units. A ray starting inside a shape
    /// hits it at distance 0; a zero direction makes it a point query at the origin.
    static RayHit2D Raycast(Vec2 origin, Vec2 direction,
                                float distance = std::numeric_limits<float>::infinity());
    /// Every shape along the ray (each once, at its nearest hit), nearest first; returns how many.
    static size_t RaycastAll(Vec2 origin, Vec2 direction, float distance, std::vector<RayHit2D>& out);
};

}  // namespace engine
