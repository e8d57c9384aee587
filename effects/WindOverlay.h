#pragma once
#include <cstdint>
#include <vector>

#include "engine/render/gl/Vertex.h"

namespace Kestro::Shaders {

/// Where the masked wind draws: the view cut into square cells, kept only where the trees'
/// picture has some alpha within the sway's reach, as quads for an overlay (corners in view
/// units 0..1, the same point of the trees' picture as texture coordinates, the mask there
/// in the red byte; smaller cells where the mask bends within one). Cells whose every texel within reach is opaque are kept apart: drawn
/// without blending they show exactly what blending would. Cells side by side along a row whose
/// corners all carry the same mask come as one quad.
class WindOverlay {
public:
    /// A picture's RGBA bytes, bottom row first (as decoded for upload).
    struct Picture {
        int width = 0;
        int height = 0;
        const uint8_t* rgba = nullptr;
    };

    /// Cuts a view of viewWidth x viewHeight pixels into cells of `cell` pixels over the
    /// trees' picture (stretched over the whole view), `reach` the largest sway in view
    /// widths; without a mask nothing sways (red 0).
    void Build(const Picture& trees, const Picture* mask, int viewWidth, int viewHeight, float reach, int cell = 8);
    void Clear();
    /// Cells where the trees are partly see-through: four corners each (bottom-left,
    /// bottom-right, top-left, top-right).
    const std::vector<engine::Vertex>& Blended() const { return blended_; }
    /// Cells where every texel the sway can reach is opaque.
    const std::vector<engine::Vertex>& Opaque() const { return opaque_; }

private:
    /// One cell's quad (cut in four, down to single pixels, where the mask bends too much in it).
    void Emit(std::vector<engine::Vertex>& out, const Picture* mask, int x0, int y0, int x1, int y1, double w, double h,
              double reachPixels);

    std::vector<engine::Vertex> blended_;
    std::vector<engine::Vertex> opaque_;
};

}  // namespace Kestro::Shaders
