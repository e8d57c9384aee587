/*
 * Shows a value from 0 to 1 by filling one image vertically over a background image. OnCreate
 * copies the configured sprites, aspect setting and fill origin to the images once; afterwards
 * SetFillAmount changes only the fill, and the getters read from the images themselves.
 */
#include "framework/tools/Bar.h"

#include <algorithm>

namespace Kestro::Tools {

ENGINE_REGISTER_COMPONENT(Bar, "Kestro.Tools.Bar");

namespace {
void CheckOrigin(const Bar& bar, engine::ValidationReport& report) {
    if (bar.origin != engine::Image::Bottom && bar.origin != engine::Image::Top) {
        report.Fail("origin", "must be 0 (bottom) or 1 (top)");
    }
}
}  // namespace

void Bar::Describe(engine::TypeBuilder<Bar>& b) {
    b.Field("baseBarSprite", &Bar::baseBarSprite)
        .Field("fullBarSprite", &Bar::fullBarSprite)
        .Field("baseBarImage", &Bar::baseBarImage)
        .Required()
        .Field("fullBarImage", &Bar::fullBarImage)
        .Required()
        .Field("origin", &Bar::origin)
        .Field("preserveAspect", &Bar::preserveAspect)
        .Validate(&CheckOrigin)
        .Operation("SetFillAmount", &Bar::SetFillAmount);
}

void Bar::OnCreate() {
    // The configured sprites and aspect go on the images, then the fill is made vertical.
    if (engine::Image* base = baseBarImage.get()) {
        // An empty name leaves the sprite the image already has.
        if (!baseBarSprite.empty()) base->SetSprite(baseBarSprite);
        base->preserveAspect = preserveAspect;
    }
    if (engine::Image* full = fullBarImage.get()) {
        if (!fullBarSprite.empty()) full->SetSprite(fullBarSprite);
        full->preserveAspect = preserveAspect;
        // The image needs this type for the fill amount to have a visible effect; the method and
        // origin below set its direction.
        full->type = engine::ImageType::Filled;
        full->fillMethod = engine::FillMethod::Vertical;
        full->fillOrigin = origin;
    }
}

std::string Bar::BaseBarSprite() const { return baseBarImage ? baseBarImage->sprite : std::string(); }
std::string Bar::FullBarSprite() const { return fullBarImage ? fullBarImage->sprite : std::string(); }

float Bar::FillAmount() const { return fullBarImage ? fullBarImage->FillAmount() : 0.0f; }

void Bar::SetFillAmount(float amount) {
    // Values outside the range stop at the ends: 1.3 shows a full bar and -0.2 an empty one.
    if (engine::Image* full = fullBarImage.get()) full->SetFillAmount(std::clamp(amount, 0.0f, 1.0f));
}

}  // namespace Kestro::Tools
