#pragma once
#include "engine/render/gl/Texture.h"

namespace engine {

/// An offscreen image to draw into: a framebuffer with one RGBA colour texture.
class RenderTarget {
public:
    RenderTarget() = default;
    ~RenderTarget();
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;

    /// Makes (or remakes) the target at this size in pixels; false when the driver refuses.
    bool Resize(int width, int height);
    void Release();
    /// Binds it for drawing with the viewport covering it.
    void Bind() const;
    const Texture& Color() const { return color_; }
    unsigned Framebuffer() const { return fbo_; }
    int Width() const { return color_.width; }
    int Height() const { return color_.height; }

private:
    unsigned fbo_ = 0;
    Texture color_;
};

}  // namespace engine
