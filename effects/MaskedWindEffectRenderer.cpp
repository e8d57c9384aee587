#include "effects/MaskedWindEffectRenderer.h"

#include "engine/time/Time.h"

namespace Kestro::Shaders {

void MaskedWindEffectRenderer::Render(engine::PostProcessRenderContext& context) {
    engine::Material* sheet = MaterialFor("Kestro/Shaders/MaskedWindEffect");
    if (sheet) {
        sheet->SetFloat("_Amplitude", settings->Amplitude * 0.01f);
        sheet->SetFloat("_Frequency", settings->Frequency);
        // No texture set: none is passed, and the shader samples the transparent 1x1 default.
        sheet->SetTexture("_Mask", settings->Mask.value);
        sheet->SetTexture("_Image", settings->Image.value);
        sheet->SetFloat("_ITime", settings->Speed * static_cast<float>(engine::Time::GameTime()));
    }
    context.command.BlitFullscreen(context.source, context.destination, sheet, 0);
}

}  // namespace Kestro::Shaders
