/*
 * Forwards each call an image effect makes on its context to the frame's PassChain, which holds
 * the chain's state; the context keeps only a reference, so the chain must outlive it.
 */
#include "engine/render/ImageEffect.h"

#include "engine/render/PassChain.h"

namespace engine {

const Texture& ImageEffectContext::Source() const { return chain_.Source(); }

void ImageEffectContext::Blit(const Material& material) { chain_.Add(material); }

void ImageEffectContext::Overlay(const SpriteName& texture, const Material& material, const Vertex* quads,
                                 size_t count) {
    chain_.AddOverlay(texture, material, quads, count);
}

Material* ImageEffectContext::PendingPass() { return chain_.PendingPass(); }

int ImageEffectContext::ViewWidth() const { return chain_.ViewWidth(); }

int ImageEffectContext::ViewHeight() const { return chain_.ViewHeight(); }

}  // namespace engine
