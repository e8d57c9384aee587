#pragma once
#include <memory>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vec2.h"
#include "engine/platform/GameView.h"
#include "engine/render/TextRasterizer.h"
#include "engine/render/gl/Vertex.h"

namespace engine {

class Image;
class Material;
class RenderDevice;
class Text;
struct Matrix4;
struct Texture;

/// Draws the interface from the interface system's draw list: images (simple, sliced,
/// tiled and filled by every fill method, with preserved aspect) and text labels, world
/// canvases with the world and screen canvases over everything, in view pixels.
///
/// Each canvas layer's quads are kept and drawn again as they are while the layer's layout
/// (UISystem::Layers version), the pass's pixels per unit, the device's texture generation and
/// the looks of its graphics (colour, tint and groups' alpha; an image's sprite, kind, fill;
/// a label's revision) stay the same; any change makes the layer's quads again.
class UiPainter {
public:
    enum class Pass { World, Screen };

    /// Draws the canvases of one pass; `pixelsPerUnit` is the view's pixels per unit of the
    /// pass's space (1 on screen canvases, the camera's scale for world ones). Given the view's
    /// size, a screen pass leaves out of the quads drawn before the opaque cover (OpaqueCover)
    /// what lies under it: the cover replaces those pixels whatever they were.
    void Paint(RenderDevice& device, Pass pass, const Matrix4& matrix, float pixelsPerUnit, int viewWidth = 0,
               int viewHeight = 0);
    /// Makes this frame's quads of the screen canvases (Paint then draws them as made) and
    /// finds the largest box of view pixels that one of them covers with opaque texels: what
    /// is drawn there before the interface never shows. False when none does.
    bool OpaqueCover(RenderDevice& device, int viewWidth, int viewHeight, ViewRect& out);
    /// Once a frame, after painting.
    void EndFrame();
    void Release() {
        text_.Release();
        caches_.clear();
    }
    const TextRasterizer& Text() const { return text_; }
    /// Layers whose quads were made again so far (tests: an unchanged frame makes none).
    uint64_t LayersPainted() const { return layersPainted_; }

    /// The corners (bottom-left, bottom-right, top-left, top-right, as quads take them) of the
    /// part of a unit square that a radial fill shows, as a fan of triangles around `center`:
    /// writes up to 8 triangles (3 points each, in 0..1) and returns how many.
    static int RadialFan(Vec2 center, float startDegrees, float sweepDegrees, Vec2 (&out)[8][3]);

    /// One quad as made: what AddQuad takes; a label's quad also how its texture was asked for.
    struct Quad {
        const Texture* texture = nullptr;
        const Material* material = nullptr;
        Vertex v[4]{};
        const engine::Text* label = nullptr;
        int pixelSize = 0;
        int wrap = 0;
        int align = 0;
    };

private:
    /// How a graphic looked when its quads were made.
    struct Look {
        const void* graphic = nullptr;
        Color color{};
        uint64_t key = 0;  // an image's sprite name hash, a label's revision
        float fill = 0.0f;
        uint32_t bits = 0;
        bool operator==(const Look&) const = default;
    };
    struct LayerQuads {
        const void* canvas = nullptr;
        uint64_t version = 0;
        float pixelsPerUnit = 0.0f;
        unsigned generation = 0;
        bool used = false;
        std::vector<Look> looks;
        std::vector<Quad> quads;
    };
    LayerQuads& CacheFor(const void* canvas);
    /// OpaqueCover on quads already made, and the quad that covers.
    bool FindCover(RenderDevice& device, int viewWidth, int viewHeight, ViewRect& out, const Quad** cover);
    /// Adds an axis-aligned quad of one colour without the part inside `hole` (view pixels; see
    /// CutAround). Any other quad whole.
    static void AddAround(RenderDevice& device, const Quad& q, const ViewRect& hole);
    /// Makes the quads of a pass's layers again where they changed (marks them used).
    void Prepare(RenderDevice& device, Pass pass, float pixelsPerUnit);
    /// Corners as the draw list gives them: bottom-left, top-left, top-right, bottom-right.
    void DrawImage(RenderDevice& device, const Image& image, const Vec2 (&corners)[4], uint32_t rgba);
    void DrawText(RenderDevice& device, const engine::Text& label, const Vec2 (&corners)[4], uint32_t rgba,
                  float pixelsPerUnit);

    TextRasterizer text_;
    std::vector<std::unique_ptr<LayerQuads>> caches_;
    std::vector<Look> scratchLooks_;
    std::vector<Quad>* recording_ = nullptr;  // where DrawImage and DrawText put their quads
    uint64_t layersPainted_ = 0;
};

}  // namespace engine
