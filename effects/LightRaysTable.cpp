/*
 * Computes the light-ray pattern on the CPU: Light evaluates the formula at one point, while Fill
 * bakes it into a byte table that Sample reads back bilinearly. The table's columns run over the
 * angle dx / dy and its rows over the depth below the source. Brightness and gain stay out of it,
 * so its contents depend on time alone.
 */
#include "effects/LightRaysTable.h"

#include <algorithm>
#include <cmath>

namespace Kestro::Shaders {

namespace {
float Smoothstep(float e0, float e1, float x) {
    const float k = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
    return k * k * (3.0f - 2.0f * k);
}
constexpr float kSourceX = 0.35f;
constexpr float kSourceY = 1.25f;
constexpr float kFade = 1.35f;
}  // namespace

namespace {
/// shafts x cone: the part that depends on the angle alone.
float Shafts(float angle, float t) {
    const float cone = 1.0f - Smoothstep(0.25f, LightRaysTable::kCone, std::fabs(angle));
    if (cone <= 0.0f) return 0.0f;
    float shafts = 0.5f + 0.5f * std::sin(angle * 23.0f + t * 0.9f);
    shafts *= 0.55f + 0.45f * std::sin(angle * 41.0f - t * 0.6f + 1.7f);
    shafts += 0.35f * (0.5f + 0.5f * std::sin(angle * 13.0f + t * 0.35f + 4.0f));
    // The sum lies between 0 and 1.35: up to 0.35 is dark, from 1.1 is full.
    return Smoothstep(0.35f, 1.1f, shafts) * cone;
}

// Since dx = angle * dy, the root turns dy into the distance from the source: angle 0.75 and dy
// 0.8 give 1.0, so a fade of about 0.26.
float Fade(float angle, float dy) { return std::clamp(1.0f - dy * std::sqrt(1.0f + angle * angle) / kFade, 0.0f, 1.0f); }
}  // namespace

float LightRaysTable::Shape(float angle, float dy, float t) {
    const float fade = Fade(angle, dy);
    return Shafts(angle, t) * fade * fade;
}

float LightRaysTable::Light(float u, float v, float aspect, float t, float brightness) {
    if (brightness <= 0.0f) return 0.0f;
    const float dx = (u - kSourceX) * aspect;
    // For v in 0..1 this is at least 0.25, so the division below is never by zero.
    const float dy = kSourceY - v;
    return Shape(dx / dy, dy, t) * kGain * brightness;
}

void LightRaysTable::Fill(float t, engine::CpuTexture& table) {
    uint8_t* texels = table.Edit(kColumns, kRows);
    for (int c = 0; c < kColumns; ++c) {
        // The end columns sit on the cone's edges, where the shafts reach zero, so lookups clamped
        // past them stay dark.
        const float angle = -kCone + 2.0f * kCone * static_cast<float>(c) / (kColumns - 1.0f);
        const float shafts = Shafts(angle, t);  // three sines a column, not a texel
        for (int r = 0; r < kRows; ++r) {
            const float fade = Fade(angle, kNearest + static_cast<float>(r) / (kRows - 1.0f));
            const float value = std::clamp(shafts * fade * fade, 0.0f, 1.0f);
            texels[static_cast<size_t>(r) * kColumns + static_cast<size_t>(c)] = static_cast<uint8_t>(std::lround(value * 255.0f));
        }
    }
}

float LightRaysTable::Sample(const engine::CpuTexture& table, float angle, float v) {
    const int w = table.Width();
    const int h = table.Height();
    auto at = [&](int x, int y) {
        x = std::clamp(x, 0, w - 1);
        y = std::clamp(y, 0, h - 1);
        return table.Texels()[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)] / 255.0f;
    };
    // Texel centres lie half a texel in: at width 4, coordinate 0.125 gives x = 0.
    const float x = (angle * ScaleX() + 0.5f) * static_cast<float>(w) - 0.5f;
    const float y = ((1.0f - v) * ScaleY() + OffsetY()) * static_cast<float>(h) - 0.5f;
    const float ix = std::floor(x);
    const float iy = std::floor(y);
    const float fx = x - ix;
    const float fy = y - iy;
    const int cx = static_cast<int>(ix);
    const int cy = static_cast<int>(iy);
    // The lower row index is nearer the source, so higher in the view.
    const float bottom = at(cx, cy) + (at(cx + 1, cy) - at(cx, cy)) * fx;
    const float top = at(cx, cy + 1) + (at(cx + 1, cy + 1) - at(cx, cy + 1)) * fx;
    return bottom + (top - bottom) * fy;
}

}  // namespace Kestro::Shaders
