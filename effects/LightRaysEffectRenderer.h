#pragma once
#include <vector>

#include "effects/LightRaysEffect.h"
#include "engine/render/CpuTexture.h"
#include "engine/render/PostProcessEffectRenderer.h"
#include "engine/render/ShaderName.h"
#include "engine/render/gl/Vertex.h"

namespace Kestro::Shaders {

/// Adds the shafts over the picture as an overlay through "Kestro/Shaders/LightRaysEffect"
/// (additive, over only the part of the view the shafts can light: see Cover); the picture
/// itself is never read. The material gets "_Brightness" = Brightness, "_iTime" = Speed x
/// game time, and the light for that time in "_RaysTable" (see LightRaysTable), read with
/// "_RaysGain" = 0.55 x Brightness, "_RaysScaleX/Y", "_RaysOffsetY". At zero brightness
/// nothing is drawn.
class LightRaysEffectRenderer : public engine::PostProcessEffectRenderer<LightRaysEffect> {
public:
    void Render(engine::PostProcessRenderContext& context) override;
    bool ReadsPicture() const override { return false; }

    /// Quads (four corners each, in view units 0..1) covering every pixel of a view of
    /// width x height pixels that the shader's cone and fade leave lit: cells of `cell`
    /// pixels, merged along each row.
    static void Cover(int width, int height, int cell, std::vector<engine::Vertex>& quads);

private:
    /// Sets the table and its parameters on a material (the overlay's or the folded pass's).
    void SetRays(engine::Material& material) const;

    std::vector<engine::Vertex> quads_;
    engine::CpuTexture table_;
    float tableTime_ = 0.0f;
    bool filled_ = false;
    const engine::ShaderName folded_{"Kestro/Shaders/UnderWaterLightRays"};
    int width_ = -1;
    int height_ = -1;
};

}  // namespace Kestro::Shaders
