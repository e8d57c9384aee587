#pragma once
#include "effects/UnderWaterEffect.h"
#include "engine/render/PostProcessEffectRenderer.h"

namespace Kestro::Shaders {

/// Draws the picture through "Kestro/Shaders/UnderWaterEffect": "_NoiseScale",
/// "_NoiseFrecuency", "_NoiseSpeed", "_PixelOffset" = PixelOffset x 0.001. It passes no
/// time: the shader reads the engine's game time (_Time).
class UnderWaterEffectRenderer : public engine::PostProcessEffectRenderer<UnderWaterEffect> {
public:
    void Render(engine::PostProcessRenderContext& context) override;
};

}  // namespace Kestro::Shaders
