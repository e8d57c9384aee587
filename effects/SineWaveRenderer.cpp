/*
 * Hands the settings to the material on each render, then draws the source into the destination
 * through it.
 */
#include "effects/SineWaveRenderer.h"

#include "engine/time/Time.h"

namespace Kestro::Shaders {

void SineWaveRenderer::Render(engine::PostProcessRenderContext& context) {
    engine::Material* sheet = MaterialFor("Kestro/Shaders/SineWave");
    if (sheet) {
        sheet->SetFloat("_Amplitude", settings->Amplitude * 0.01f);
        sheet->SetFloat("_Frequency", settings->Frequency);
        sheet->SetFloat("_ITime", settings->Speed * static_cast<float>(engine::Time::GameTime()));
    }
    // Outside the check on purpose: the blit is issued even without a material, with a null sheet.
    context.command.BlitFullscreen(context.source, context.destination, sheet, 0);
}

}  // namespace Kestro::Shaders
