#pragma once
#include "engine/render/CpuTexture.h"

namespace Kestro::Shaders {

/// The light rays worked out on the CPU once a frame. The shafts fall from a point above the
/// view's top; at a view point (u, v) (0..1 up from the bottom-left, the view `aspect` wide
/// for a unit of height) they add kLight x Light:
///   d = ((u - 0.35) aspect, 1.25 - v), angle = d.x / d.y (lines through the source keep it),
///   cone = 1 - smoothstep(0.25, 0.95, |angle|), fade = clamp(1 - |d| / 1.35, 0, 1),
///   shafts = a few sines of the angle drifting with t, kept to their crests,
///   Light = shafts x cone x fade^2 x 0.55 x brightness (none outside the cone and fade).
/// As |d| = d.y sqrt(1 + angle^2), all but the brightness depends on (angle, d.y) alone: Fill
/// puts shafts x cone x fade^2 into a table over angle -0.95..0.95 (columns) and d.y
/// 0.25..1.25 (rows), one byte a value, and the shader reads it with one filtered fetch.
class LightRaysTable {
public:
    static constexpr int kColumns = 1024;
    static constexpr int kRows = 32;
    static constexpr float kCone = 0.95f;     // |angle| beyond which nothing is lit
    static constexpr float kNearest = 0.25f;  // d.y at the view's top
    static constexpr float kGain = 0.55f;

    /// The light at a view point worked out point by point, as the shader did before the table.
    static float Light(float u, float v, float aspect, float t, float brightness);
    /// shafts x cone x fade^2 at that angle and d.y.
    static float Shape(float angle, float dy, float t);
    /// Fills the table for time t.
    static void Fill(float t, engine::CpuTexture& table);
    /// Where the shader fetches for an angle and a view row v: (x, y) = (angle sx + 0.5,
    /// (1 - v) sy + oy), the texel centres at the ends of the ranges.
    static float ScaleX() { return (kColumns - 1.0f) / (2.0f * kCone * kColumns); }
    static float ScaleY() { return (kRows - 1.0f) / kRows; }
    static float OffsetY() { return 0.5f / kRows; }
    /// The table read as the shader reads it (tests): filtered between the four texels.
    static float Sample(const engine::CpuTexture& table, float angle, float v);
};

}  // namespace Kestro::Shaders
