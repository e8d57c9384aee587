#pragma once
#include "effects/MaskedWindEffect.h"
#include "engine/render/PostProcessEffectRenderer.h"

namespace Kestro::Shaders {

/// Draws the picture through "Kestro/Shaders/MaskedWindEffect": "_Amplitude" = Amplitude x
/// 0.01, "_Frequency", "_Mask", "_Image", "_ITime" = Speed x game time.
class MaskedWindEffectRenderer : public engine::PostProcessEffectRenderer<MaskedWindEffect> {
public:
    void Render(engine::PostProcessRenderContext& context) override;
};

}  // namespace Kestro::Shaders
