#pragma once
#include <cstdint>

#include "engine/math/Color.h"

namespace engine {

/// One corner of a quad: position (world units or pixels, as the batch's matrix says),
/// texture coordinates (0..1 up from the bottom-left) and colour (RGBA bytes).
struct Vertex {
    float x = 0.0f;
    float y = 0.0f;
    float u = 0.0f;
    float v = 0.0f;
    uint32_t rgba = 0xffffffffu;

    /// Packs a colour (clamped to 0..1) in R, G, B, A byte order.
    static uint32_t Pack(Color c) {
        auto byte = [](float f) -> uint32_t {
            f = f < 0.0f ? 0.0f : (f > 1.0f ? 1.0f : f);
            return static_cast<uint32_t>(f * 255.0f + 0.5f);
        };
        return byte(c.r) | (byte(c.g) << 8) | (byte(c.b) << 16) | (byte(c.a) << 24);
    }
};

}  // namespace engine
