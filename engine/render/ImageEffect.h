#pragma once

namespace engine {

class Material;
class PassChain;
struct Texture;

/// One frame's chain of full-screen passes over the camera's picture: each Blit draws
/// the image so far through a material into the next image, which the next pass reads
/// (and, at the end, the frame shows).
class ImageEffectContext {
public:
    explicit ImageEffectContext(PassChain& chain) : chain_(chain) {}

    /// The image so far (_MainTex of the next pass), in view pixels.
    const Texture& Source() const;
    /// Draws the source into the destination through the material (one full-screen pass),
    /// with the material's values as they are now.
    void Blit(const Material& material);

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
};

}  // namespace engine
