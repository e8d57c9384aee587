#pragma once
#include "engine/math/Vec2.h"

namespace engine {

/// An axis-aligned rectangle: screen pixels (y up from the bottom-left) or an
/// element's own units, as the caller says.
struct Rect {
    Vec2 min{};
    Vec2 max{};

    constexpr float Width() const { return max.x - min.x; }
    constexpr float Height() const { return max.y - min.y; }
    constexpr Vec2 Size() const { return {max.x - min.x, max.y - min.y}; }
    constexpr Vec2 Center() const { return {(min.x + max.x) * 0.5f, (min.y + max.y) * 0.5f}; }
    /// Edges included.
    constexpr bool Contains(Vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
    constexpr bool operator==(const Rect&) const = default;
};

}  // namespace engine
