#pragma once
#include "engine/render/Bounds.h"

namespace engine {

class RenderDevice;
struct Texture;

/// What a renderer's draw step is given: the device to add quads to and the part of
/// the world the camera sees (for skipping what is off screen).
struct DrawContext {
    RenderDevice* device = nullptr;
    /// The device's generation: cached texture pointers of an older one are stale.
    unsigned generation = 0;
    float viewLeft = 0.0f;
    float viewRight = 0.0f;
    float viewBottom = 0.0f;
    float viewTop = 0.0f;

    bool Visible(const Bounds& b) const {
        const Vec3 lo = b.Min();
        const Vec3 hi = b.Max();
        return hi.x >= viewLeft && lo.x <= viewRight && hi.y >= viewBottom && lo.y <= viewTop;
    }
};

}  // namespace engine
