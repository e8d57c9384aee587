#pragma once
#include "effects/LightRaysEffect.h"
#include "engine/render/PostProcessEffectRenderer.h"

namespace Kestro::Shaders {

/// Draws the picture through "Kestro/Shaders/LightRaysEffect": "_Brightness" = Brightness,
/// "_iTime" = Speed x game time.
class LightRaysEffectRenderer : public engine::PostProcessEffectRenderer<LightRaysEffect> {
public:
    void Render(engine::PostProcessRenderContext& context) override;
};

}  // namespace Kestro::Shaders
