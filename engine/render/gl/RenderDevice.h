#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/GameView.h"
#include "engine/render/CpuTexture.h"
#include "engine/render/Material.h"
#include "engine/render/gl/QuadTrim.h"
#include "engine/render/gl/RenderTarget.h"
#include "engine/render/gl/ShaderCache.h"
#include "engine/render/gl/TextureCache.h"
#include "engine/render/gl/Vertex.h"

namespace engine {

/// A column-major 4x4 matrix for the batch: world (or pixel) space to clip space.
struct Matrix4 {
    std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    /// Maps the box [left, right] x [bottom, top] onto the whole target.
    static Matrix4 Ortho(float left, float right, float bottom, float top);
};

/// The GL state the renderer draws with, made while a context is current: the texture
/// and shader caches, the streaming quad batch (one draw per run of quads sharing a
/// texture and material), the samplers and the offscreen images of a frame.
class RenderDevice {
public:
    RenderDevice() = default;
    ~RenderDevice();
    RenderDevice(const RenderDevice&) = delete;
    RenderDevice& operator=(const RenderDevice&) = delete;

    /// Makes the GL objects; false with the reason (no standard sprite shader, no GL ES 3).
    bool Init(std::string& error);
    /// Deletes every GL object (before the context goes).
    void Release();

    /// Changes at every Init: textures cached by renderers from an older one are stale.
    unsigned Generation() const { return generation_; }
    /// Makes every texture cached by renderers stale (the texture cache dropped some or
    /// wants to see which are drawn): they look them up again on their next frame.
    void RenewGeneration() { generation_ = nextGeneration_++; }
    TextureCache& Textures() { return textures_; }
    ShaderCache& Shaders() { return shaders_; }
    /// The material of things that name none (the standard sprite shader).
    const Material& DefaultMaterial() const { return *defaultMaterial_; }

    /// Frame-wide uniforms: game time in seconds and the view's size in pixels.
    void SetFrame(float gameTime, int viewWidth, int viewHeight);
    /// Starts a run of quads in this space (call Flush before drawing anything else).
    void Begin(const Matrix4& matrix);
    /// Adds a quad: corners bottom-left, bottom-right, top-left, top-right. An axis-aligned
    /// quad of the standard shader is cut to the part of its picture that shows, and a large
    /// opaque interior is drawn without blending (the same pixels, far cheaper in software GL).
    void AddQuad(const Texture& texture, const Material& material, const Vertex* quad);
    /// Draws what is pending.
    void Flush();
    /// Draws a texture over the whole bound target through a material (no blending):
    /// one full-screen pass, the texture as _MainTex; the material's own textures are taken
    /// at the view's scale (a view-sized 1x picture as it is).
    void Blit(const Texture& source, const Material& material);
    /// The same into the window's view, but not over `keepOut` (view pixels), which what is
    /// drawn next covers: the quad is drawn once for each band around it, cut by the scissor,
    /// so that every pixel drawn gets exactly what the whole quad gives it.
    void Blit(const Texture& source, const Material& material, const ViewRect& view, const ViewRect& keepOut);
    /// Binds the window's framebuffer for drawing the view: the letterbox bars black, the
    /// viewport on the view rectangle (cleared to `background` unless it is null).
    void BeginWindow(const ViewRect& view, int windowWidth, int windowHeight, const Color* background = nullptr);
    /// Shows an image in the window's framebuffer: black bars, the image in the view
    /// rectangle (pixel for pixel), drawn without blending.
    void Present(const Texture& image, int x, int y, int width, int height, int windowWidth, int windowHeight);

    /// Frames in flight: before a frame is drawn, waits until the GPU has finished the frame
    /// before last, so that a slow GPU or software rasterizer never queues more than two
    /// frames (and their data) behind the one being drawn. Call once a frame, first.
    void WaitForFrameSlot();
    /// After the frame is submitted (the window's swap): marks its end with a fence.
    void EndFrame();
    /// Seconds the last WaitForFrameSlot waited.
    double LastFrameWait() const { return lastWait_; }

    /// Draw calls and quads since the last SetFrame (benchmarks).
    int DrawCalls() const { return drawCalls_; }
    int Quads() const { return quads_; }

    /// The frame's offscreen images, at the game view's size (world, effects ping-pong).
    RenderTarget& Target(int i) { return targets_[static_cast<size_t>(i & 1)]; }
    /// The image that keeps the world's backdrop drawn (see RenderSystem).
    RenderTarget& BackdropImage() { return backdrop_; }
    /// Copies one image into another of the same size, pixel for pixel (a plain copy of memory
    /// in software GL when both have the same format), and leaves `to` bound for drawing.
    void Copy(const RenderTarget& from, const RenderTarget& to);

    /// The GPU copy of a texture filled on the CPU, uploaded when its texels changed (into the
    /// next of a few textures, so that a frame still being drawn keeps its own); copies of
    /// textures whose owner is gone are deleted at the next SetFrame.
    const Texture& Uploaded(const CpuTexture& texture);
    const Texture& Uploaded(const std::shared_ptr<const CpuTexture::State>& texture);
    /// GPU copies of CPU-filled textures held now (tests).
    size_t CpuTexturesHeld() const { return cpuTextures_.size(); }

private:
    bool Apply(const Material& material, const Texture& texture, bool blend, bool nearest = false);
    struct CpuCopy {
        std::weak_ptr<const CpuTexture::State> owner;
        const CpuTexture::State* key = nullptr;
        std::array<Texture, 3> ring{};
        std::array<int, 3> channels{};
        size_t current = 0;
        uint64_t version = 0;
    };
    void DropCpuCopy(CpuCopy& copy);
    void BindTexture(int unit, const Texture& t, bool repeat);
    float PixelsPerTexel(const Texture& texture, const Vertex* quad) const;
    /// The sprite's texture for drawing at that many view pixels a texel: with its smaller
    /// levels, or the 2x picture, made the first time they are needed.
    const Texture& ForScale(const Texture& texture, float pixelsPerTexel, bool flushFirst);
    void DrawQuads(const Vertex* vertices, size_t quads);
    /// Cuts a quad to what its picture shows at the levels it samples (into pieces_); false
    /// when it cannot be cut (drawn whole).
    bool Trim(const Texture& texture, const Vertex* quad, bool splitSolid);
    /// The view and a pixel around it in the current batch's space.
    ClipBox ViewBox() const;
    /// Adds a quad to the batch, drawing what is pending first when it cannot join.
    void Append(const Texture& texture, const Material& material, const Vertex* quad, bool blend, bool nearest = false);

    TextureCache textures_;
    ShaderCache shaders_;
    std::unique_ptr<Material> defaultMaterial_;
    std::array<RenderTarget, 2> targets_;
    RenderTarget backdrop_;
    unsigned vao_ = 0;
    unsigned vbo_ = 0;
    unsigned ibo_ = 0;
    // Samplers: [mipmapped][repeat], then nearest (presenting).
    std::array<unsigned, 5> samplers_{};
    std::unique_ptr<Material> copyMaterial_;
    std::vector<CpuCopy> cpuTextures_;
    // The standard shader's quads with the plain white texture are drawn untextured
    // ("Solid"): sampling is most of a software pixel's cost. One per blend mode.
    std::array<std::unique_ptr<Material>, 3> solid_;
    std::vector<Vertex> vertices_;
    QuadPieces pieces_;
    std::vector<Vertex> bands_;    // a plain picture's quad cut (see PlainRows::Cut)
    std::vector<Vertex> details_;
    Matrix4 matrix_;
    Texture pendingTexture_;
    const Material* pendingMaterial_ = nullptr;
    bool pendingBlend_ = true;
    bool pendingNearest_ = false;  // every quad of the batch lands texel for pixel
    bool fullScreen_ = false;  // a Blit's material is being applied
    float time_ = 0.0f;
    int viewWidth_ = 1;
    int viewHeight_ = 1;
    int drawCalls_ = 0;
    int quads_ = 0;
    bool ready_ = false;
    // The fences of the last two frames (GLsync), the older one at fences_[frame_ & 1].
    std::array<void*, 2> fences_{};
    uint64_t frame_ = 0;
    double lastWait_ = 0.0;
    unsigned generation_ = 0;
    static unsigned nextGeneration_;
};

}  // namespace engine
