#pragma once
#include "engine/render/gl/Texture.h"

namespace engine {

/// An offscreen image to draw into: a framebuffer with one colour texture, BGRA8 where the
/// driver has GL_EXT_texture_format_BGRA8888, else RGBA8; made when first drawn into.
class RenderTarget {
public:
    RenderTarget() = default;
    ~RenderTarget();
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;

    /// Makes (or remakes) the target at this size in pixels; false when the driver refuses.
    bool Resize(int width, int height);
    /// Deletes it (nothing when it was never made); the next Resize makes it again.
    void Release();
    /// Made (not released).
    bool Made() const { return fbo_ != 0; }
    /// Its colour is BGRA8 (else RGBA8).
    bool Bgra() const { return bgra_; }
    /// Binds it for drawing with the viewport covering it.
    void Bind() const;
    const Texture& Color() const { return color_; }
    unsigned Framebuffer() const { return fbo_; }
    int Width() const { return color_.width; }
    int Height() const { return color_.height; }

private:
    bool Make(int width, int height, bool bgra);

    unsigned fbo_ = 0;
    bool bgra_ = false;
    Texture color_;
};

}  // namespace engine
