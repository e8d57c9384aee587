#pragma once
#include <array>

#include "effects/UnderWaterEffect.h"
#include "engine/render/CpuTexture.h"
#include "engine/render/PostProcessEffectRenderer.h"

namespace Kestro::Shaders {

/// Draws the picture through "Kestro/Shaders/UnderWaterEffect": "_NoiseScale",
/// "_NoiseFrecuency", "_NoiseSpeed", "_PixelOffset" = PixelOffset x 0.001, and the noise's
/// lattice for this frame's game time x NoiseSpeed: its hashes in "_Lattice" and where the
/// view lies on it in "_LatticeAX/AY/BX/BY", "_LatticeTexelX/Y" (see UnderWaterLattice).
class UnderWaterEffectRenderer : public engine::PostProcessEffectRenderer<UnderWaterEffect> {
public:
    void Render(engine::PostProcessRenderContext& context) override;

private:
    engine::CpuTexture lattice_;
    std::array<float, 4> shift_{};
    std::array<float, 2> texel_{};
    float frequency_ = 0.0f;
    float time_ = 0.0f;
    bool filled_ = false;
    bool tooFineLogged_ = false;
};

}  // namespace Kestro::Shaders
