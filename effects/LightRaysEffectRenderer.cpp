#include "effects/LightRaysEffectRenderer.h"

#include "engine/time/Time.h"

namespace Kestro::Shaders {

void LightRaysEffectRenderer::Render(engine::PostProcessRenderContext& context) {
    engine::Material* sheet = MaterialFor("Kestro/Shaders/LightRaysEffect");
    if (sheet) {
        sheet->SetFloat("_Brightness", settings->Brightness);
        sheet->SetFloat("_iTime", settings->Speed * static_cast<float>(engine::Time::GameTime()));
    }
    context.command.BlitFullscreen(context.source, context.destination, sheet, 0);
}

}  // namespace Kestro::Shaders
