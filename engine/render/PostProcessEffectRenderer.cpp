#include "engine/render/PostProcessEffectRenderer.h"

#include "engine/data/Log.h"
#include "engine/render/ImageEffect.h"

namespace engine {

void PostProcessCommandList::BlitFullscreen(PostProcessImage source, PostProcessImage destination,
                                            const Material* material, int pass) {
    // The chain's next pass reads what this one leaves: a copy of the source into the
    // destination is the image so far, and costs no full-screen draw.
    if (source != PostProcessImage::Source || destination != PostProcessImage::Destination) return;
    if (!material || pass != 0) return;
    chain_.Blit(*material);
    ++draws_;
}

void PostProcessCommandList::DrawOverlay(const SpriteName& texture, const Material* material, const Vertex* quads,
                                         size_t count) {
    if (!material || !quads || count == 0) return;
    chain_.Overlay(texture, *material, quads, count);
    ++draws_;
}

Material* PostProcessCommandList::PendingPass() { return chain_.PendingPass(); }

int PostProcessCommandList::ViewWidth() const { return chain_.ViewWidth(); }

int PostProcessCommandList::ViewHeight() const { return chain_.ViewHeight(); }

Material* PostProcessEffectRendererBase::MaterialFor(std::string_view shader) {
    if (material_) return material_.get();
    if (failed_) return nullptr;
    std::string error;
    material_ = Material::ForShader(shader, error);
    if (!material_) {
        failed_ = true;
        Log::Error("post-processing: " + error + "; the pass leaves the picture unchanged");
    }
    return material_.get();
}

}  // namespace engine
