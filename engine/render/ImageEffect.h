#pragma once
#include <cstddef>

namespace engine {

class Material;
class PassChain;
struct SpriteName;
struct Texture;
struct Vertex;

/// One frame's chain of image effects over the camera's picture: each Blit draws the image
/// so far through a material into the next image, which the next pass reads (and, at the
/// end, the frame shows); each Overlay blends quads over the picture so far.
class ImageEffectContext {
public:
    explicit ImageEffectContext(PassChain& chain) : chain_(chain) {}

    /// The image so far (_MainTex of the next pass), in view pixels.
    const Texture& Source() const;
    /// Draws the source into the destination through the material (one full-screen pass),
    /// with the material's values as they are now.
    void Blit(const Material& material);
    /// Draws `count` quads (four corners each: bottom-left, bottom-right, top-left, top-right,
    /// in view units 0..1 up from the bottom-left) over the picture so far through the
    /// material, blended by its blend mode, the sprite `texture` as _MainTex (none: white),
    /// with the material's values as they are now. Needs no offscreen image.
    void Overlay(const SpriteName& texture, const Material& material, const Vertex* quads, size_t count);
    /// The last pass asked for, while it is not drawn yet and nothing was asked after it
    /// (else nullptr): an effect may fold itself into it (see PassChain::PendingPass).
    Material* PendingPass();
    /// The view's size in pixels (0 when the frame is not drawn).
    int ViewWidth() const;
    int ViewHeight() const;

private:
    PassChain& chain_;
};

/// A component on the camera's object that works on the camera's picture after the
/// world is drawn and before the interface: post-processing stacks, a camera's own image
/// pass, screen effects. Effects run in the order of the object's components.
class IImageEffect {
public:
    virtual ~IImageEffect() = default;
    /// Called once a frame while the component is active and enabled.
    virtual void RenderImage(ImageEffectContext& ctx) = 0;
    /// False when it would ask for no pass this frame: without any effect that draws, the
    /// picture goes straight into the window, as if there were none.
    virtual bool DrawsThisFrame() const { return true; }
    /// False when all it asks for this frame are overlays (no Blit, no Source): with no
    /// effect reading the picture, the world is drawn straight into the window and the
    /// overlays over it, with no offscreen image at all.
    virtual bool ReadsPicture() { return true; }
};

}  // namespace engine
