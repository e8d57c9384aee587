/*
 * Copies a material's colour to the interface by polling: Apply runs on enable and on every
 * update, so whatever changes the material need not notify anyone.
 */
#include "shell/MaterialAlphaGroup.h"

#include <algorithm>

namespace Tarvelo::Common {

ENGINE_REGISTER_COMPONENT(MaterialAlphaGroup, "Tarvelo.Common.MaterialAlphaGroup");

void MaterialAlphaGroup::Describe(engine::TypeBuilder<MaterialAlphaGroup>& b) {
    b.Field("material", &MaterialAlphaGroup::material)
        .Required()
        .Field("group", &MaterialAlphaGroup::group)
        .Field("image", &MaterialAlphaGroup::image)
        .Validate(&MaterialAlphaGroup::Check);
}

void MaterialAlphaGroup::Check(const MaterialAlphaGroup& m, engine::ValidationReport& report) {
    // An unset group is accepted if the object has its own FadeGroup, because OnCreate falls back
    // to that one.
    if (!m.group && !m.GetObject().FindComponent<engine::FadeGroup>()) {
        report.Fail("group", "is unset and the object has no FadeGroup to fade");
    }
}

void MaterialAlphaGroup::OnCreate() {
    if (!group) group = FindComponent<engine::FadeGroup>();
}

void MaterialAlphaGroup::OnEnable() { Apply(); }

void MaterialAlphaGroup::OnUpdate() { Apply(); }

void MaterialAlphaGroup::Apply() {
    if (!material) return;
    const engine::Color c = material->color;
    if (engine::FadeGroup* g = group.get()) g->alpha = std::clamp(c.a, 0.0f, 1.0f);
    // The image keeps alpha 1 because the group carries the fade; an image inside the group would
    // otherwise be faded twice.
    if (engine::Image* i = image.get()) i->SetColor({c.r, c.g, c.b, 1.0f});
}

}  // namespace Tarvelo::Common
