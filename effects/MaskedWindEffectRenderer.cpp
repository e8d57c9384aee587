#include "effects/MaskedWindEffectRenderer.h"

#include <cmath>

#include "engine/data/Log.h"
#include "engine/render/SpriteCatalog.h"
#include "engine/render/gl/DecodedImage.h"
#include "engine/time/Time.h"

namespace Kestro::Shaders {

namespace {
/// The shader's sway is _Amplitude x mask x (sin + 0.35 sin): at most 1.35 x _Amplitude.
constexpr float kSwayReach = 1.35f;
}  // namespace

void MaskedWindEffectRenderer::Prepare(int viewWidth, int viewHeight, float reach) {
    const std::string& image = settings->Image.value.name;
    const std::string& mask = settings->Mask.value.name;
    if (image == image_ && mask == mask_ && viewWidth == viewWidth_ && viewHeight == viewHeight_ && reach == reach_) {
        return;
    }
    image_ = image;
    mask_ = mask;
    viewWidth_ = viewWidth;
    viewHeight_ = viewHeight;
    reach_ = reach;
    overlay_.Clear();
    failed_ = false;
    // The pictures as the renderer uploads them (the view's density), read once here and dropped.
    engine::DecodedImage trees;
    engine::DecodedImage maskImage;
    std::string error;
    if (!engine::DecodedImage::FromFile(engine::SpriteCatalog::TexturePath(image), false, trees, error) ||
        (!mask.empty() &&
         !engine::DecodedImage::FromFile(engine::SpriteCatalog::TexturePath(mask), false, maskImage, error))) {
        failed_ = true;
        engine::Log::Error("masked wind: " + error + "; the trees are not drawn");
        return;
    }
    const WindOverlay::Picture treePicture{trees.width, trees.height, trees.levels[0].data()};
    const WindOverlay::Picture maskPicture{maskImage.width, maskImage.height,
                                           mask.empty() ? nullptr : maskImage.levels[0].data()};
    // Without a drawn frame (tests) the cells are the trees' own texels.
    overlay_.Build(treePicture, mask.empty() ? nullptr : &maskPicture, viewWidth > 0 ? viewWidth : trees.width,
                   viewHeight > 0 ? viewHeight : trees.height, reach);
}

void MaskedWindEffectRenderer::Render(engine::PostProcessRenderContext& context) {
    engine::Material* sheet = MaterialFor("Kestro/Shaders/MaskedWindEffect");
    if (!sheet) return;  // the picture stays as it was
    const float amplitude = settings->Amplitude * 0.01f;
    sheet->SetFloat("_Amplitude", amplitude);
    sheet->SetFloat("_Frequency", settings->Frequency);
    // No texture set: none is passed.
    sheet->SetTexture("_Mask", settings->Mask.value);
    sheet->SetTexture("_Image", settings->Image.value);
    sheet->SetFloat("_ITime", settings->Speed * static_cast<float>(engine::Time::GameTime()));
    // Without trees there is nothing to lay over the picture.
    if (!settings->Image.HasTexture()) return;
    Prepare(context.command.ViewWidth(), context.command.ViewHeight(), std::fabs(amplitude) * kSwayReach);
    if (failed_) return;
    sheet->blend = engine::BlendMode::Alpha;
    opaque_ = *sheet;
    opaque_.blend = engine::BlendMode::Opaque;
    const auto& solid = overlay_.Opaque();
    const auto& blended = overlay_.Blended();
    context.command.DrawOverlay(settings->Image.value, &opaque_, solid.data(), solid.size() / 4);
    context.command.DrawOverlay(settings->Image.value, sheet, blended.data(), blended.size() / 4);
}

}  // namespace Kestro::Shaders
