/*
 * Keeps a field of pushes up to date for the current time, frequency and view size, and draws the
 * picture through a material that displaces it by that field.
 */
#include "effects/UnderWaterEffectRenderer.h"

#include <string>

#include "effects/UnderWaterNoise.h"
#include "engine/data/Log.h"
#include "engine/time/Time.h"

namespace Kestro::Shaders {

void UnderWaterEffectRenderer::Render(engine::PostProcessRenderContext& context) {
    engine::Material* sheet = MaterialFor("Kestro/Shaders/UnderWaterEffect");
    if (sheet) {
        sheet->SetFloat("_NoiseScale", settings->NoiseScale);
        sheet->SetFloat("_NoiseFrecuency", settings->NoiseFrecuency);
        sheet->SetFloat("_NoiseSpeed", settings->NoiseSpeed);
        sheet->SetFloat("_PixelOffset", settings->PixelOffset * 0.001f);
        // The noise drifts with game time x speed, in float as the shader had it; the field
        // stays as it is while nothing it depends on changes (time standing still).
        const float t = static_cast<float>(engine::Time::GameTime()) * settings->NoiseSpeed;
        const float frequency = settings->NoiseFrecuency;
        const int width = context.command.ViewWidth();
        const int height = context.command.ViewHeight();
        // The first render needs tried_, as the starting zeros can match real inputs: at game time
        // 0, t is 0 too. A refused fill is remembered as well, and is not tried again until an
        // input changes.
        if (!tried_ || t != time_ || frequency != frequency_ || width != width_ || height != height_) {
            tried_ = true;
            time_ = t;
            frequency_ = frequency;
            width_ = width;
            height_ = height;
            filled_ = noise_.Fill(frequency, t, width, height, field_);
            if (!filled_ && !tooFineLogged_) {
                tooFineLogged_ = true;
                engine::Log::Error("under water: NoiseFrecuency " + std::to_string(frequency) +
                                   " is far finer than a pixel; the picture is not displaced");
            }
        }
        // Has to follow the earlier set of the same property, which it overrides: a refused Fill
        // leaves the field with its former contents.
        if (!filled_) sheet->SetFloat("_PixelOffset", 0.0f);
        // The field's size follows the view and the frequency, so its fetch factors are worked out
        // from it again here.
        const auto where = UnderWaterNoise::Where(field_);
        sheet->SetFloat("_NoiseFieldSX", where[0]);
        sheet->SetFloat("_NoiseFieldOX", where[1]);
        sheet->SetFloat("_NoiseFieldSY", where[2]);
        sheet->SetFloat("_NoiseFieldOY", where[3]);
        sheet->SetCpuTexture("_Noise", &field_);
    }
    context.command.BlitFullscreen(context.source, context.destination, sheet, 0);
}

}  // namespace Kestro::Shaders
