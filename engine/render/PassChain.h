#pragma once
#include "engine/platform/GameView.h"
#include "engine/render/Material.h"

namespace engine {

class RenderDevice;
struct Texture;

/// One frame's full-screen passes over the camera's picture, ping-ponging between the two
/// offscreen images. Each pass is drawn when the next one is asked for (or at the end), so
/// that in a window the last pass draws straight into the window: software GL pays dearly
/// for every extra full-screen copy. A pass draws with its material as it was when asked (a snapshot: the
/// material may change at once for the next pass); a pass whose shader cannot be used copies.
class PassChain {
public:
    /// Starts a frame: the picture is in offscreen image `image`; toWindow sends the last
    /// pass into the window's view rectangle (drawable width x height).
    void Begin(RenderDevice& device, int image, bool toWindow, const ViewRect& view, int width, int height);
    /// Asks for a pass through this material.
    void Add(const Material& material);
    /// The image so far (drawing any pass still pending first).
    const Texture& Source();
    /// Draws the pending pass; true when the frame ended in the window.
    bool Finish();
    /// The offscreen image holding the picture (when it did not end in the window).
    int Image() const { return image_; }
    /// Passes asked for this frame.
    int Passes() const { return passes_; }

private:
    void Run(bool intoWindow);

    RenderDevice* device_ = nullptr;
    Material pending_;  // kept between frames: copying a material into it reuses its storage
    Material copy_;     // the plain copy standing in for a pass that cannot draw
    bool hasPending_ = false;
    bool toWindow_ = false;
    ViewRect view_{};
    int width_ = 0;
    int height_ = 0;
    int image_ = 0;
    int passes_ = 0;
};

}  // namespace engine
