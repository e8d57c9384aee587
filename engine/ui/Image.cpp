/*
 * Exposes the image's settings to scene data and keeps its fill amount between 0 and 1. Values
 * from scene data are judged by CheckImage, which reports bad ones, while run-time calls and
 * animation go through SetFillAmount, which clamps them.
 */
#include "engine/ui/Image.h"

#include <cmath>

#include "engine/core/SpriteNames.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(Image, "Image");

namespace {
void CheckImage(const Image& img, ValidationReport& r) {
    if (!img.sprite.empty()) {
        const std::string problem = SpriteNames::Problem(img.sprite);
        if (!problem.empty()) r.Fail("sprite", problem);
    }
    if (!(img.FillAmount() >= 0.0f && img.FillAmount() <= 1.0f)) r.Fail("fillAmount", "must be within 0 to 1");
    // Straight fills start from one of two sides, radial ones from one of four corners or edges.
    // An origin of 2 therefore passes for Radial90 but fails for Horizontal with "must be 0 to 1".
    const int origins = img.fillMethod == FillMethod::Horizontal || img.fillMethod == FillMethod::Vertical ? 2 : 4;
    if (img.fillOrigin < 0 || img.fillOrigin >= origins) {
        r.Fail("fillOrigin", "must be 0 to " + std::to_string(origins - 1) + " for this fill method");
    }
}
}  // namespace

void Image::Describe(TypeBuilder<Image>& b) {
    b.Inherit<Graphic>()
        .Field("sprite", &Image::sprite)
        .Field("imageType", &Image::type)  // "type" names the component in scene data
        .Field("preserveAspect", &Image::preserveAspect)
        .Field("fillMethod", &Image::fillMethod)
        .Field("fillOrigin", &Image::fillOrigin)
        .Field("fillAmount", &Image::fillAmount_)
        .Field("fillClockwise", &Image::fillClockwise)
        .Operation("SetFillAmount", &Image::SetFillAmount)
        .Validate(&CheckImage);
}

void Image::SetFillAmount(float amount) {
    if (!(amount > 0.0f)) amount = 0.0f;  // NaN too
    if (amount > 1.0f) amount = 1.0f;
    fillAmount_ = amount;
}

}  // namespace engine
