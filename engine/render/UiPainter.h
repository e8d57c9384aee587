#pragma once
#include "engine/math/Vec2.h"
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
class UiPainter {
public:
    enum class Pass { World, Screen };

    /// Draws the canvases of one pass; `pixelsPerUnit` is the view's pixels per unit of the
    /// pass's space (1 on screen canvases, the camera's scale for world ones).
    void Paint(RenderDevice& device, Pass pass, const Matrix4& matrix, float pixelsPerUnit);
    /// Once a frame, after painting.
    void EndFrame() { text_.EndFrame(); }
    void Release() { text_.Release(); }
    const TextRasterizer& Text() const { return text_; }

    /// The corners (bottom-left, bottom-right, top-left, top-right, as quads take them) of the
    /// part of a unit square that a radial fill shows, as a fan of triangles around `center`:
    /// writes up to 8 triangles (3 points each, in 0..1) and returns how many.
    static int RadialFan(Vec2 center, float startDegrees, float sweepDegrees, Vec2 (&out)[8][3]);

private:
    /// Corners as the draw list gives them: bottom-left, top-left, top-right, bottom-right.
    void DrawImage(RenderDevice& device, const Image& image, const Vec2 (&corners)[4], uint32_t rgba);
    void DrawText(RenderDevice& device, const engine::Text& label, const Vec2 (&corners)[4], uint32_t rgba,
                  float pixelsPerUnit);

    TextRasterizer text_;
};

}  // namespace engine
