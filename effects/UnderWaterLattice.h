#pragma once
#include <array>

#include "engine/render/CpuTexture.h"

namespace Kestro::Shaders {

/// The under-water noise worked out on the CPU once a frame, so that the shader needs no
/// hash of its own. The noise at a view point (u, v) (0..1 up from the bottom-left) is two
/// value noises, one for each direction of the push:
///   p = (u, 1.78 v) x 6 x frequency + offset, offsets (t, 0.37 t) and (17.3 - 0.61 t, 4.1 + t),
///   Noise(p) = mix(mix(a, b, s.x), mix(c, d, s.x), s.y) x 2 - 1, s = smoothstep of fract(p),
/// a..d the hashes of the lattice points around p, t = game time x speed. Fill puts the hashes
/// of the lattice points the view reaches into a small table, one byte each: the first
/// noise's window in the bottom rows, the second's above; the shader reads one noise with one
/// filtered fetch at (floor(q) + s + 0.5) / size, q = p + shift, filtering doing the mix.
class UnderWaterLattice {
public:
    /// The lattice's hash: fract(sin(x 127.1 + y 311.7) x 43758.5453), in float as a shader
    /// does it.
    static float Hash(float x, float y);
    /// The noise at p worked out point by point (-1..1), as the shader did before the table.
    static float Noise(float px, float py);
    /// The two noises' offsets at time t: (ax, ay, bx, by).
    static std::array<float, 4> Offsets(float t);

    /// Fills the table for the view at this frequency and time; `shift` gets, for each noise,
    /// what the shader adds to (u, 1.78 v) x 6 x frequency to find q (ax, ay, bx, by), and
    /// `texel` one over the table's width and height. False (the table untouched) when the
    /// noise is so fine that a window would pass kMaxCells lattice points a side.
    static bool Fill(float frequency, float t, engine::CpuTexture& table, std::array<float, 4>& shift,
                     std::array<float, 2>& texel);
    /// The noise as the shader reads it from the table at q (tests): the texels blended with
    /// smoothstep weights, -1..1.
    static float Sample(const engine::CpuTexture& table, float qx, float qy);

    static constexpr int kMaxCells = 1024;
};

}  // namespace Kestro::Shaders
