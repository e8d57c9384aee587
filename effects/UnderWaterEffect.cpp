/*
 * Registers the under-water settings with their renderer and describes four numbers by name. The
 * spelling "NoiseFrecuency" is shared by the member, the field name and the shader property, so it
 * has to change everywhere or nowhere.
 */
#include "effects/UnderWaterEffect.h"

#include "effects/UnderWaterEffectRenderer.h"

namespace Kestro::Shaders {

ENGINE_REGISTER_POST_EFFECT(UnderWaterEffect, UnderWaterEffectRenderer, "Kestro.Shaders.UnderWaterEffect",
                            "Custom/UnderWaterEffect", engine::PostProcessEvent::AfterStack,
                            "Kestro/Shaders/UnderWaterEffect");

void UnderWaterEffect::Describe(engine::TypeBuilder<UnderWaterEffect>& b) {
    b.Field("NoiseScale", &UnderWaterEffect::NoiseScale)
        .Field("NoiseFrecuency", &UnderWaterEffect::NoiseFrecuency)
        .Field("NoiseSpeed", &UnderWaterEffect::NoiseSpeed)
        .Field("PixelOffset", &UnderWaterEffect::PixelOffset);
}

}  // namespace Kestro::Shaders
