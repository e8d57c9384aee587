#pragma once
#include <string>

#include "effects/MaskedWindEffect.h"
#include "effects/WindOverlay.h"
#include "engine/render/Material.h"
#include "engine/render/PostProcessEffectRenderer.h"

namespace Kestro::Shaders {

/// Draws the trees (`Image`) over the picture as an overlay through
/// "Kestro/Shaders/MaskedWindEffect", only over the cells where they have alpha within the
/// sway's reach (see WindOverlay), the trees at the view's density as the overlay's texture,
/// the mask read once from its picture into the corners: the picture itself is never read.
/// The material gets "_Amplitude" = Amplitude x 0.01, "_Frequency", "_ITime" = Speed x game
/// time and, as named textures, "_Mask" and "_Image" (not bound: the shader does not sample them).
class MaskedWindEffectRenderer : public engine::PostProcessEffectRenderer<MaskedWindEffect> {
public:
    void Render(engine::PostProcessRenderContext& context) override;
    bool ReadsPicture() const override { return false; }

private:
    /// Cuts the cells again when the pictures, the view or the reach changed.
    void Prepare(int viewWidth, int viewHeight, float reach);

    WindOverlay overlay_;
    engine::Material opaque_;  // the sheet without blending, for the cells the trees fill
    std::string image_;
    std::string mask_;
    int viewWidth_ = -1;
    int viewHeight_ = -1;
    float reach_ = -1.0f;
    bool failed_ = false;
};

}  // namespace Kestro::Shaders
