#include "engine/render/PassChain.h"

#include <epoxy/gl.h>

#include "engine/data/Log.h"
#include "engine/render/gl/RenderDevice.h"

namespace engine {

void PassChain::Begin(RenderDevice& device, int image, bool toWindow, const ViewRect& view, int width, int height) {
    device_ = &device;
    image_ = image < 0 ? -1 : (image & 1);
    toWindow_ = toWindow;
    view_ = view;
    width_ = width;
    height_ = height;
    used_ = 0;
    done_ = 0;
    vertices_.clear();
    passes_ = 0;
    overlays_ = 0;
}

PassChain::Step& PassChain::NextStep() {
    if (used_ == steps_.size()) steps_.emplace_back();
    return steps_[used_++];
}

void PassChain::Add(const Material& material) {
    if (!device_) return;
    if (image_ < 0) {
        if (!refusedLogged_) {
            refusedLogged_ = true;
            Log::Error("render: a full-screen pass was asked for while the picture is drawn in the window; it is skipped");
        }
        return;
    }
    Step& step = NextStep();
    step.overlay = false;
    step.material = material;
    ++passes_;
}

void PassChain::AddOverlay(const SpriteName& texture, const Material& material, const Vertex* quads, size_t count) {
    if (!device_ || count == 0) return;
    Step& step = NextStep();
    step.overlay = true;
    step.material = material;
    step.texture = texture;
    step.first = vertices_.size();
    step.count = count;
    vertices_.insert(vertices_.end(), quads, quads + count * 4);
    ++overlays_;
}

Material* PassChain::PendingPass() {
    if (used_ == done_ || steps_[used_ - 1].overlay) return nullptr;
    return &steps_[used_ - 1].material;
}

const Texture& PassChain::Source() {
    Run(false);
    return device_->Target(Image()).Color();
}

bool PassChain::Finish(const ViewRect& keepOut) {
    keepOut_ = keepOut;
    const bool startedInWindow = image_ < 0;
    bool anyPass = false;
    for (size_t i = done_; i < used_; ++i) anyPass = anyPass || !steps_[i].overlay;
    Run(true);
    keepOut_ = ViewRect{};
    return startedInWindow || (anyPass && toWindow_);
}

void PassChain::Run(bool final) {
    if (!device_) return;
    size_t lastPass = used_;
    for (size_t i = done_; i < used_; ++i) {
        if (!steps_[i].overlay) lastPass = i;
    }
    for (size_t i = done_; i < used_; ++i) {
        Step& step = steps_[i];
        if (step.overlay) {
            RunOverlay(step);
        } else {
            RunPass(step, final && toWindow_ && i == lastPass);
        }
    }
    done_ = used_;
}

void PassChain::BindPicture() {
    // The picture is where the last step left it: an offscreen image, or the window (bound).
    if (image_ >= 0) device_->Target(image_).Bind();
}

void PassChain::RunPass(Step& step, bool intoWindow) {
    const RenderTarget& source = device_->Target(image_);
    // A material whose shader is missing or does not build copies the picture unchanged
    // (the cache says why once), so the next image is never left unwritten.
    if (!device_->Shaders().Get(step.material.shader.name)) {
        copy_.shader = ShaderName("Copy");
        step.material = copy_;
    }
    if (intoWindow) {
        device_->BeginWindow(view_, width_, height_);
        device_->Blit(source.Color(), step.material, view_, keepOut_);
        image_ = -1;  // what follows (overlays, the interface) draws into the window
        return;
    }
    RenderTarget& destination = device_->Target(image_ + 1);
    if (!destination.Resize(source.Width(), source.Height())) return;
    destination.Bind();
    // The pass covers it all: the old pixels need not be kept.
    const GLenum color = GL_COLOR_ATTACHMENT0;
    glInvalidateFramebuffer(GL_FRAMEBUFFER, 1, &color);
    device_->Blit(source.Color(), step.material);
    image_ = (image_ + 1) & 1;
}

void PassChain::RunOverlay(const Step& step) {
    // Without its shader an overlay draws nothing: the picture stays as it was.
    if (!device_->Shaders().Get(step.material.shader.name)) return;
    BindPicture();
    const Texture& texture =
        step.texture.Empty() ? device_->Textures().White() : device_->Textures().Sprite(step.texture.name);
    device_->Begin(Matrix4::Ortho(0.0f, 1.0f, 0.0f, 1.0f));
    const Vertex* quads = vertices_.data() + step.first;
    for (size_t q = 0; q < step.count; ++q) device_->AddQuad(texture, step.material, quads + q * 4);
    device_->Flush();
}

}  // namespace engine
