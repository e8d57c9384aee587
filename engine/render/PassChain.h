#pragma once
#include <cstddef>
#include <vector>

#include "engine/platform/GameView.h"
#include "engine/render/Material.h"
#include "engine/render/SpriteName.h"
#include "engine/render/gl/Vertex.h"

namespace engine {

class RenderDevice;
struct Texture;

/// One frame's image effects over the camera's picture: full-screen passes, ping-ponging
/// between the two offscreen images, and overlays, quads blended over the picture so far
/// that need no offscreen image. What is asked for is recorded and drawn when the picture
/// is needed (Source) or at the end (Finish), so that in a window the last pass, and the
/// overlays after it, draw straight into the window: software GL pays dearly for every
/// extra full-screen copy, and more for reading an image drawn in the same frame (it
/// finishes the frame first). A step draws with its material as it was when asked (a
/// snapshot: the material may change at once for the next one); a pass whose shader cannot
/// be used copies, an overlay whose shader cannot be used draws nothing.
class PassChain {
public:
    /// Starts a frame: the picture is in offscreen image `image`, or already in the window's
    /// view rectangle when `image` is negative (only overlays can follow then); toWindow sends
    /// the last pass into the window's view rectangle (drawable width x height).
    void Begin(RenderDevice& device, int image, bool toWindow, const ViewRect& view, int width, int height);
    /// Asks for a full-screen pass through this material (refused, and logged once, while
    /// the picture is in the window: nothing could read it there).
    void Add(const Material& material);
    /// Asks for quads drawn over the picture so far through this material (blended by its
    /// blend mode), `texture` as _MainTex (none: white); `count` quads of four corners each
    /// (bottom-left, bottom-right, top-left, top-right) in view units, 0..1 up from the
    /// bottom-left. The corners are copied.
    void AddOverlay(const SpriteName& texture, const Material& material, const Vertex* quads, size_t count);
    /// The material of the last step asked for when it is a pass not drawn yet, else nullptr:
    /// an effect may fold itself into it (change its shader and values) in place of a pass
    /// or overlay of its own.
    Material* PendingPass();
    /// The image so far (drawing every step still pending first, all offscreen).
    const Texture& Source();
    /// Draws what is pending; true when the frame ended in the window. A pass into the window
    /// leaves out `keepOut` (view pixels; empty: nothing), which the interface covers.
    bool Finish(const ViewRect& keepOut = ViewRect{});
    /// The offscreen image holding the picture (when it did not end in the window).
    int Image() const { return image_ < 0 ? 0 : image_; }
    /// Passes and overlays asked for this frame.
    int Passes() const { return passes_; }
    int Overlays() const { return overlays_; }
    /// The view's size in pixels (0 before Begin).
    int ViewWidth() const { return view_.width; }
    int ViewHeight() const { return view_.height; }

private:
    struct Step {
        bool overlay = false;
        Material material;  // kept between frames: copying a material into it reuses its storage
        SpriteName texture;
        size_t first = 0;   // the overlay's corners in vertices_
        size_t count = 0;   // quads
    };
    Step& NextStep();
    /// Draws steps [done_, used_); the last pass into the window when `final` and toWindow.
    void Run(bool final);
    void RunPass(Step& step, bool intoWindow);
    void RunOverlay(const Step& step);
    void BindPicture();

    RenderDevice* device_ = nullptr;
    std::vector<Step> steps_;
    size_t used_ = 0;
    size_t done_ = 0;
    std::vector<Vertex> vertices_;
    Material copy_;  // the plain copy standing in for a pass that cannot draw
    bool toWindow_ = false;
    bool refusedLogged_ = false;
    ViewRect view_{};
    ViewRect keepOut_{};
    int width_ = 0;
    int height_ = 0;
    int image_ = 0;  // -1: the picture is in the window
    int passes_ = 0;
    int overlays_ = 0;
};

}  // namespace engine
