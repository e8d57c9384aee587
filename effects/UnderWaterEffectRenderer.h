#pragma once
#include "effects/UnderWaterEffect.h"
#include "effects/UnderWaterNoise.h"
#include "engine/render/CpuTexture.h"
#include "engine/render/PostProcessEffectRenderer.h"

namespace Kestro::Shaders {

/// Draws the picture through "Kestro/Shaders/UnderWaterEffect": "_NoiseScale",
/// "_NoiseFrecuency", "_NoiseSpeed", "_PixelOffset" = PixelOffset x 0.001, and the push for
/// this frame's game time x NoiseSpeed at every few pixels of the view in "_Noise", fetched
/// at uv x ("_NoiseFieldSX", "_NoiseFieldSY") + ("_NoiseFieldOX", "_NoiseFieldOY") (see
/// UnderWaterNoise).
class UnderWaterEffectRenderer : public engine::PostProcessEffectRenderer<UnderWaterEffect> {
public:
    void Render(engine::PostProcessRenderContext& context) override;

private:
    UnderWaterNoise noise_;
    engine::CpuTexture field_;
    float frequency_ = 0.0f;
    float time_ = 0.0f;
    int width_ = 0;
    int height_ = 0;
    bool filled_ = false;
    bool tried_ = false;
    bool tooFineLogged_ = false;
};

}  // namespace Kestro::Shaders
