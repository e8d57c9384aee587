/*
 * Ties the masked wind's settings to the renderer that draws them, and describes five fields to
 * the engine by name: three numbers that shape the sway, and the two textures it works on.
 */
#include "effects/MaskedWindEffect.h"

#include "effects/MaskedWindEffectRenderer.h"

namespace Kestro::Shaders {

ENGINE_REGISTER_POST_EFFECT(MaskedWindEffect, MaskedWindEffectRenderer, "Kestro.Shaders.MaskedWindEffect",
                            "Custom/MaskedWindEffect", engine::PostProcessEvent::AfterStack,
                            "Kestro/Shaders/MaskedWindEffect");

void MaskedWindEffect::Describe(engine::TypeBuilder<MaskedWindEffect>& b) {
    b.Field("Amplitude", &MaskedWindEffect::Amplitude)
        .Field("Frequency", &MaskedWindEffect::Frequency)
        .Field("Speed", &MaskedWindEffect::Speed)
        .Field("Mask", &MaskedWindEffect::Mask)
        .Field("Image", &MaskedWindEffect::Image);
}

}  // namespace Kestro::Shaders
