#pragma once

namespace engine {

class Material;
class RenderDevice;
struct Texture;

/// One frame's chain of full-screen passes over the camera's picture: each Blit draws
/// the current image into the other offscreen image through a material, and the result
/// becomes the current image for the next pass (and, at the end, the frame).
class ImageEffectContext {
public:
    ImageEffectContext(RenderDevice& device, int& current) : device_(device), current_(current) {}

    /// The image so far (_MainTex of the next pass), in view pixels.
    const Texture& Source() const;
    /// Draws the source into the destination through the material (one full-screen pass).
    void Blit(const Material& material);
    RenderDevice& Device() { return device_; }
    /// Passes drawn through this context.
    int Passes() const { return passes_; }

private:
    RenderDevice& device_;
    int& current_;
    int passes_ = 0;
};

/// A component on the camera's object that works on the camera's picture after the
/// world is drawn and before the interface: post-processing stacks, a camera's own image
/// pass, screen effects. Effects run in the order of the object's components.
class IImageEffect {
public:
    virtual ~IImageEffect() = default;
    /// Called once a frame while the component is active and enabled.
    virtual void RenderImage(ImageEffectContext& ctx) = 0;
};

}  // namespace engine
