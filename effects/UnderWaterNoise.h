#pragma once
#include <array>
#include <vector>

#include "engine/render/CpuTexture.h"

namespace Kestro::Shaders {

/// The under-water push worked out on the CPU once a frame, so that the shader needs neither
/// hash nor blend of its own. At a view point (u, v) (0..1 up from the bottom-left) the push
/// is two value noises, one for each direction:
///   p = (u, 1.78 v) x 6 x frequency + offset, offsets (t, 0.37 t) and (17.3 - 0.61 t, 4.1 + t),
///   Noise(p) = mix(mix(a, b, s.x), mix(c, d, s.x), s.y) x 2 - 1, s = smoothstep of fract(p),
/// a..d the hashes of the lattice points around p, t = game time x speed. The noise is smooth
/// over tens of pixels: Fill works it out at every kCell-th pixel (closer above frequency 1.5)
/// into a field of two bytes a point, (push + 1) / 2, and the shader reads it with one
/// filtered fetch (see Where).
class UnderWaterNoise {
public:
    static constexpr int kCell = 4;  // view pixels between the field's points, up to
    static constexpr float kFinestAtCell = 1.5f;  // this frequency (closer for finer noise)

    /// The lattice's hash: fract(sin(x 127.1 + y 311.7) x 43758.5453), in float as a shader
    /// does it.
    static float Hash(float x, float y);
    /// One noise at p worked out point by point (-1..1), as the shader did before the field.
    static float Noise(float px, float py);
    /// The push at a view point worked out point by point (x and y, -1..1 each).
    static std::array<float, 2> Push(float u, float v, float frequency, float t);

    /// Fills the field for a view of width x height pixels at this frequency and time: a
    /// point at every kCell pixels or closer, the first and last on the view's edges. False (the field
    /// untouched) when the noise is so fine that its lattice would pass kMaxCells points a
    /// side, far finer than a pixel.
    /// Keeps its working storage between calls (no allocation a frame).
    bool Fill(float frequency, float t, int width, int height, engine::CpuTexture& field);
    /// Where the shader fetches for a view point: (u sx + ox, v sy + oy), the field's texel
    /// centres on the view's edges; (sx, ox, sy, oy).
    static std::array<float, 4> Where(const engine::CpuTexture& field);
    /// The field read as the shader reads it (tests): filtered between the four points.
    static std::array<float, 2> Sample(const engine::CpuTexture& field, float u, float v);

    static constexpr int kMaxCells = 4096;

    /// One noise along one side of the field: each column's (row's) lattice cell, relative
    /// to the first the field reaches, and its smoothstep weight.
    struct Axis {
        std::vector<int> cell;
        std::vector<float> weight;
        float first = 0.0f;  // the lowest lattice coordinate reached
        int points = 0;
    };

private:
    Axis xs_[2];
    Axis ys_[2];
    std::vector<float> hashes_[2];  // each noise's window of lattice hashes, worked out once a frame
};

}  // namespace Kestro::Shaders
