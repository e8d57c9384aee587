/*
 * Registers the sine wave's settings together with their renderer, and describes its three numbers
 * to the engine by name.
 */
#include "effects/SineWave.h"

#include "effects/SineWaveRenderer.h"

namespace Kestro::Shaders {

ENGINE_REGISTER_POST_EFFECT(SineWave, SineWaveRenderer, "Kestro.Shaders.SineWave", "Custom/SineWave",
                            engine::PostProcessEvent::AfterStack, "Kestro/Shaders/SineWave");

void SineWave::Describe(engine::TypeBuilder<SineWave>& b) {
    b.Field("Amplitude", &SineWave::Amplitude).Field("Frequency", &SineWave::Frequency).Field("Speed", &SineWave::Speed);
}

}  // namespace Kestro::Shaders
