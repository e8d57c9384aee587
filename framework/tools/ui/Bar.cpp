/*
 * Drives a bar made of two images: creation pushes the configured sprites, aspect flag and
 * horizontal fill into them, and each update turns the shared value into a fill amount. Origin,
 * sprites and aspect are applied at creation alone, so later changes to those fields do not show.
 */
#include "framework/tools/ui/Bar.h"

#include <algorithm>

namespace Kestro::UI {

ENGINE_REGISTER_COMPONENT(Bar, "Kestro.UI.Bar");

namespace {
void CheckOrigin(const Bar& bar, engine::ValidationReport& report) {
    if (bar.origin != engine::Image::Left && bar.origin != engine::Image::Right) {
        report.Fail("origin", "must be 0 (left) or 1 (right)");
    }
}
}  // namespace

void Bar::Describe(engine::TypeBuilder<Bar>& b) {
    b.Field("fillValue", &Bar::fillValue)
        .Required()
        .Field("baseBarSprite", &Bar::baseBarSprite)
        .Field("fullBarSprite", &Bar::fullBarSprite)
        .Field("baseBarImage", &Bar::baseBarImage)
        .Required()
        .Field("fullBarImage", &Bar::fullBarImage)
        .Required()
        .Field("origin", &Bar::origin)
        .Field("preserveAspect", &Bar::preserveAspect)
        .Validate(&CheckOrigin);
}

void Bar::OnCreate() {
    if (engine::Image* base = baseBarImage.get()) {
        // An empty name keeps the sprite the image already has.
        if (!baseBarSprite.empty()) base->SetSprite(baseBarSprite);
        base->preserveAspect = preserveAspect;
    }
    if (engine::Image* full = fullBarImage.get()) {
        if (!fullBarSprite.empty()) full->SetSprite(fullBarSprite);
        full->preserveAspect = preserveAspect;
        full->type = engine::ImageType::Filled;
        full->fillMethod = engine::FillMethod::Horizontal;
        full->fillOrigin = origin;
    }
}

void Bar::OnUpdate() {
    engine::Image* full = fullBarImage.get();
    // Without an image or a value the fill stays at its last amount.
    if (!full || !fillValue) return;
    // A value of 45 fills 0.45 of the bar, 130 fills it and -20 empties it.
    full->SetFillAmount(std::clamp(fillValue->Value * 0.01f, 0.0f, 1.0f));
}

std::string Bar::BaseBarSprite() const { return baseBarImage ? baseBarImage->sprite : std::string(); }
std::string Bar::FullBarSprite() const { return fullBarImage ? fullBarImage->sprite : std::string(); }

}  // namespace Kestro::UI
