/*
 * Writes one shared speed into the materials of a list of renderers on every update, without
 * comparing it to the last value, so a change to speedVector.y at run time shows from the next
 * update.
 */
#include "framework/tools/MultipleScrollTexture.h"

namespace Kestro::Tools2D {

ENGINE_REGISTER_COMPONENT(MultipleScrollTexture, "Kestro.Tools2D.MultipleScrollTexture");

void MultipleScrollTexture::Describe(engine::TypeBuilder<MultipleScrollTexture>& b) {
    b.Field("speedVector", &MultipleScrollTexture::speedVector).Field("renderers", &MultipleScrollTexture::renderers);
}

void MultipleScrollTexture::OnUpdate() {
    for (const engine::Ref<engine::Renderer>& r : renderers) {
        // A renderer destroyed since the scene loaded is skipped.
        if (engine::Renderer* renderer = r.get()) renderer->GetMaterial().SetFloat("_Speed", speedVector.y);
    }
}

}  // namespace Kestro::Tools2D
