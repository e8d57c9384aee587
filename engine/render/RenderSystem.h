#pragma once
#include <array>
#include <chrono>
#include <future>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/System.h"
#include "engine/platform/GameView.h"
#include "engine/render/PassChain.h"
#include "engine/render/UiPainter.h"
#include "engine/render/gl/Vertex.h"
#include "engine/render/gl/ImageLoader.h"

namespace engine {

class GlWindow;
class RenderDevice;
class RenderTarget;
struct DrawContext;
struct Matrix4;
class Renderer;
class Scene;

/// Draws the frame: the main camera's world (sprites, lines, particles, sorted and
/// batched by texture) into an offscreen image, the camera's image effects, the
/// interface, then the view into the window between black letterbox bars. Headless runs
/// draw only the frames asked for as screenshots, in a hidden window made on demand
/// (SDL's offscreen driver when no display is chosen). Particles run in game time in the
/// animation step, headless too.
class RenderSystem : public System {
public:
    void Start(const EngineConfig& config) override;
    void Animate() override;
    void Render() override;
    void Stop() override;

    /// Draws a frame now, whatever the mode, and leaves it in the view image; false when no
    /// GL ES context can be had (the reason in `error`). Tests read it back with Capture.
    bool DrawNow(std::string& error);
    /// The last drawn frame as RGBA bytes at the drawable's size with its letterbox bars,
    /// top row first; false before any frame was drawn.
    bool Capture(std::vector<uint8_t>& rgba, int& width, int& height);
    /// Draw calls and quads of the last drawn frame.
    int LastDrawCalls() const { return lastDrawCalls_; }
    int LastQuads() const { return lastQuads_; }
    /// Text labels rasterized so far (a label is redrawn only when it changes).
    uint64_t TextRasterizations() const { return painter_.Text().Rasterizations(); }
    /// Canvas layers whose quads were made again so far (unchanged ones draw their kept quads).
    uint64_t InterfaceLayersPainted() const { return painter_.LayersPainted(); }
    /// When the first frame was presented in the window (the steady clock), empty before.
    std::optional<std::chrono::steady_clock::time_point> FirstPresent() const { return firstPresent_; }
    /// Seconds the last drawn frame took on this thread: waiting for the frame before last
    /// (see RenderDevice::WaitForFrameSlot), drawing, screenshots and presenting; 0 for a
    /// frame not drawn. `LastFrameWait` is the part spent waiting.
    double LastRenderSeconds() const { return lastRenderSeconds_; }
    double LastFrameWait() const { return lastFrameWait_; }
    /// Offscreen images held now: none after a window frame whose effects do not read the
    /// picture (none, or only overlays), one or two while passes run.
    int OffscreenImages() const;
    /// Screenshots asked for that could not be drawn or saved (each also logged as an error).
    int ScreenshotsFailed() const { return screenshotsFailed_; }

private:
    struct Entry {
        int layer = 0;
        int order = 0;
        float depth = 0.0f;
        unsigned texture = 0;
        uint64_t sequence = 0;
        Renderer* renderer = nullptr;
    };
    /// What the world's first sprite looked like when drawn: the same renderer, corners,
    /// texture, background colour, view and camera give the same pixels.
    struct Backdrop {
        const Renderer* renderer = nullptr;
        Vertex quad[4]{};
        unsigned texture = 0;
        unsigned version = 0;  // of the texture's texels
        unsigned generation = 0;
        Color background{};
        int width = 0;
        int height = 0;
        std::array<float, 16> matrix{};
        bool operator==(const Backdrop& o) const;
    };
    /// Fills an offscreen image with the background colour and the world's first entry when
    /// that is a sprite drawn as in the last frames (copied from the image that keeps it), and
    /// makes it the world's image (world_); only into the one the last frame did not use
    /// (`spare`: that frame drew into one only). True when it did, false when the caller
    /// clears the world's image and draws everything.
    bool CopyBackdrop(DrawContext& ctx, const Matrix4& matrix, const Color& background, const ViewRect& view, bool spare);
    bool EnsureDevice(std::string& error);
    /// Logs the start-up font check's answer, once it is in (waiting for it).
    void ReportFont();
    void DrawingSize(int& width, int& height) const;
    /// Draws the view into the window (toWindow, drawable width x height) or an offscreen
    /// image; false when no offscreen image can be made.
    bool DrawView(const ViewRect& view, bool toWindow, int width, int height);
    void Present(int image, const ViewRect& view, int width, int height);

    EngineConfig config_;
    GlWindow* window_ = nullptr;
    RenderDevice* device_ = nullptr;
    std::unique_ptr<RenderDevice> ownDevice_;  // the platform window's; shared offscreen otherwise
    bool failed_ = false;
    std::optional<std::chrono::steady_clock::time_point> firstPresent_;
    int screenshotsFailed_ = 0;
    std::string failure_;
    std::vector<Entry> entries_;
    Backdrop backdrop_;      // what the backdrop image holds, when backdropReady_
    Backdrop lastBackdrop_;  // the first sprite of the last frame
    bool backdropReady_ = false;
    int world_ = 0;          // the offscreen image the world is drawn into
    bool worldOnly_ = true;  // the last frame drew into that image only
    UiPainter painter_;
    PassChain chain_;
    ImageLoader loader_;
    std::future<std::string> fontCheck_;  // why labels cannot be drawn, "" when they can
    const Scene* lastScene_ = nullptr;
    bool sweepDue_ = false;
    std::vector<std::string_view> shown_;  // the pictures live objects show at a switch
    int lastImage_ = -1;
    bool lastInWindow_ = false;
    ViewRect lastView_{};
    int lastWidth_ = 0;
    int lastHeight_ = 0;
    double lastRenderSeconds_ = 0.0;
    double lastFrameWait_ = 0.0;
    int lastDrawCalls_ = 0;
    int lastQuads_ = 0;
};

}  // namespace engine
