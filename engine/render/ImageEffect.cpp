#include "engine/render/ImageEffect.h"

#include "engine/render/gl/RenderDevice.h"

namespace engine {

const Texture& ImageEffectContext::Source() const { return device_.Target(current_).Color(); }

void ImageEffectContext::Blit(const Material& material) {
    const RenderTarget& source = device_.Target(current_);
    RenderTarget& destination = device_.Target(current_ + 1);
    if (!destination.Resize(source.Width(), source.Height())) return;
    destination.Bind();
    device_.Blit(source.Color(), material);
    current_ = (current_ + 1) & 1;
    ++passes_;
}

}  // namespace engine
