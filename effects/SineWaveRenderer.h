#pragma once
#include "effects/SineWave.h"
#include "engine/render/PostProcessEffectRenderer.h"

namespace Kestro::Shaders {

/// Draws the picture through "Kestro/Shaders/SineWave": "_Amplitude" = Amplitude x 0.01,
/// "_Frequency", "_ITime" = Speed x game time.
class SineWaveRenderer : public engine::PostProcessEffectRenderer<SineWave> {
public:
    void Render(engine::PostProcessRenderContext& context) override;
};

}  // namespace Kestro::Shaders
