#include "effects/UnderWaterEffectRenderer.h"

#include "effects/UnderWaterLattice.h"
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
        // The noise drifts with game time x speed, in float as the shader had it; the table
        // stays as it is while neither changes (time standing still).
        const float t = static_cast<float>(engine::Time::GameTime()) * settings->NoiseSpeed;
        const float frequency = settings->NoiseFrecuency;
        if (!filled_ || t != time_ || frequency != frequency_) {
            time_ = t;
            frequency_ = frequency;
            filled_ = UnderWaterLattice::Fill(frequency, t, lattice_, shift_, texel_);
            if (!filled_ && !tooFineLogged_) {
                tooFineLogged_ = true;
                engine::Log::Error("under water: NoiseFrecuency " + std::to_string(frequency) +
                                   " is finer than the view can show; the picture is not displaced");
            }
        }
        if (!filled_) sheet->SetFloat("_PixelOffset", 0.0f);
        sheet->SetFloat("_LatticeAX", shift_[0]);
        sheet->SetFloat("_LatticeAY", shift_[1]);
        sheet->SetFloat("_LatticeBX", shift_[2]);
        sheet->SetFloat("_LatticeBY", shift_[3]);
        sheet->SetFloat("_LatticeTexelX", texel_[0]);
        sheet->SetFloat("_LatticeTexelY", texel_[1]);
        sheet->SetCpuTexture("_Lattice", &lattice_);
    }
    context.command.BlitFullscreen(context.source, context.destination, sheet, 0);
}

}  // namespace Kestro::Shaders
