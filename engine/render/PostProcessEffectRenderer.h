#pragma once
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "engine/render/Material.h"
#include "engine/render/PostProcessEffectSettings.h"

namespace engine {

class ImageEffectContext;
struct SpriteName;
struct Vertex;

/// One of the two images of a post-processing pass.
enum class PostProcessImage : uint8_t { Source, Destination };

/// The draws of a post-processing pass, recorded in order. A draw takes the material's
/// values as they are when it is recorded, so the material may change for the next draw
/// (or another camera) at once.
class PostProcessCommandList {
public:
    explicit PostProcessCommandList(ImageEffectContext& chain) : chain_(chain) {}

    /// Draws source into destination through the material's shader pass (one full-screen
    /// pass). Without a material, or with a pass the shader lacks (only pass 0 exists),
    /// the destination gets the source unchanged.
    void BlitFullscreen(PostProcessImage source, PostProcessImage destination, const Material* material, int pass = 0);
    /// Draws quads over the destination, which holds the picture so far, through the
    /// material (blended by its blend mode; see ImageEffectContext::Overlay): an effect that
    /// only lays something over the picture needs no full-screen pass. Without a material
    /// or quads nothing is drawn.
    void DrawOverlay(const SpriteName& texture, const Material* material, const Vertex* quads, size_t count);
    /// The material of the pass recorded last, while it is not drawn and nothing was recorded
    /// after it (else nullptr): an effect may fold itself into that pass, changing its shader
    /// and values, in place of a pass of its own.
    Material* PendingPass();
    /// The view's size in pixels (0 when the frame is not drawn).
    int ViewWidth() const;
    int ViewHeight() const;
    /// Draws recorded so far (tests, benchmarks).
    int Draws() const { return draws_; }

private:
    ImageEffectContext& chain_;
    int draws_ = 0;
};

/// What an effect renderer's Render step gets: the command list and the pass's images.
struct PostProcessRenderContext {
    PostProcessCommandList& command;
    PostProcessImage source = PostProcessImage::Source;
    PostProcessImage destination = PostProcessImage::Destination;
};

/// The base of an effect's renderer: the facility makes one for each settings object of a
/// camera's stack and calls Render once a frame while the settings are enabled.
class PostProcessEffectRendererBase {
public:
    virtual ~PostProcessEffectRendererBase() = default;
    /// Hands the renderer its settings (once, before the first Render).
    virtual void SetSettings(PostProcessEffectSettings& s) = 0;
    /// Sets the shader's parameters and records the pass on context.command.
    virtual void Render(PostProcessRenderContext& context) = 0;
    /// False when Render only draws overlays (DrawOverlay): the picture is then never read
    /// and needs no offscreen image.
    virtual bool ReadsPicture() const { return true; }

    /// The material made by MaterialFor, nullptr before (tests read the parameters back).
    const Material* CurrentMaterial() const { return material_.get(); }

protected:
    /// A material of the shader found by that name, made on the first call and kept; nullptr
    /// when the shader is missing (said once in the log).
    Material* MaterialFor(std::string_view shader);

private:
    std::unique_ptr<Material> material_;
    bool failed_ = false;
};

/// The renderer base for one settings type: `settings` is the settings object it draws.
template <typename Settings>
class PostProcessEffectRenderer : public PostProcessEffectRendererBase {
public:
    void SetSettings(PostProcessEffectSettings& s) override { settings = &static_cast<Settings&>(s); }

protected:
    Settings* settings = nullptr;
};

}  // namespace engine
