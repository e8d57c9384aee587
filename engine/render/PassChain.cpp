#include "engine/render/PassChain.h"

#include <epoxy/gl.h>

#include "engine/render/gl/RenderDevice.h"

namespace engine {

void PassChain::Begin(RenderDevice& device, int image, bool toWindow, const ViewRect& view, int width, int height) {
    device_ = &device;
    image_ = image;
    toWindow_ = toWindow;
    view_ = view;
    width_ = width;
    height_ = height;
    hasPending_ = false;
    passes_ = 0;
}

void PassChain::Add(const Material& material) {
    if (!device_) return;
    if (hasPending_) Run(false);
    pending_ = material;
    hasPending_ = true;
    ++passes_;
}

const Texture& PassChain::Source() {
    if (hasPending_) Run(false);
    return device_->Target(image_).Color();
}

bool PassChain::Finish() {
    if (!hasPending_) return false;
    Run(toWindow_);
    return toWindow_;
}

void PassChain::Run(bool intoWindow) {
    hasPending_ = false;
    const RenderTarget& source = device_->Target(image_);
    // A material whose shader is missing or does not build copies the picture unchanged
    // (the cache says why once), so the next image is never left unwritten.
    if (!device_->Shaders().Get(pending_.shader.name)) {
        copy_.shader = ShaderName("Copy");
        pending_ = copy_;
    }
    if (intoWindow) {
        device_->BeginWindow(view_, width_, height_);
        device_->Blit(source.Color(), pending_);
        return;
    }
    RenderTarget& destination = device_->Target(image_ + 1);
    if (!destination.Resize(source.Width(), source.Height())) return;
    destination.Bind();
    // The pass covers it all: the old pixels need not be kept.
    const GLenum color = GL_COLOR_ATTACHMENT0;
    glInvalidateFramebuffer(GL_FRAMEBUFFER, 1, &color);
    device_->Blit(source.Color(), pending_);
    image_ = (image_ + 1) & 1;
}

}  // namespace engine
