#include "effects/UnderWaterEffectRenderer.h"

namespace Kestro::Shaders {

void UnderWaterEffectRenderer::Render(engine::PostProcessRenderContext& context) {
    engine::Material* sheet = MaterialFor("Kestro/Shaders/UnderWaterEffect");
    if (sheet) {
        sheet->SetFloat("_NoiseScale", settings->NoiseScale);
        sheet->SetFloat("_NoiseFrecuency", settings->NoiseFrecuency);
        sheet->SetFloat("_NoiseSpeed", settings->NoiseSpeed);
        sheet->SetFloat("_PixelOffset", settings->PixelOffset * 0.001f);
    }
    context.command.BlitFullscreen(context.source, context.destination, sheet, 0);
}

}  // namespace Kestro::Shaders
