#include "engine/render/ImageEffect.h"

#include "engine/render/PassChain.h"

namespace engine {

const Texture& ImageEffectContext::Source() const { return chain_.Source(); }

void ImageEffectContext::Blit(const Material& material) { chain_.Add(material); }

}  // namespace engine
