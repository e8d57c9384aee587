/*
 * The registration ties these settings to LightRaysEffectRenderer, which reads both fields as it
 * draws. Speed multiplies the total game time there, so changing it mid-game makes the shafts
 * jump.
 */
#include "effects/LightRaysEffect.h"

#include "effects/LightRaysEffectRenderer.h"

namespace Kestro::Shaders {

ENGINE_REGISTER_POST_EFFECT(LightRaysEffect, LightRaysEffectRenderer, "Kestro.Shaders.LightRaysEffect",
                            "Custom/LightRaysEffect", engine::PostProcessEvent::AfterStack,
                            "Kestro/Shaders/LightRaysEffect");

void LightRaysEffect::Describe(engine::TypeBuilder<LightRaysEffect>& b) {
    b.Field("Brightness", &LightRaysEffect::Brightness).Field("Speed", &LightRaysEffect::Speed);
}

}  // namespace Kestro::Shaders
