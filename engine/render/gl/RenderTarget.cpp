/*
 * Keeps a framebuffer and its one colour texture as a pair, made and deleted together. Resize
 * keeps a target that already has the right size; otherwise it releases the old pair and lets Make
 * try BGRA, then RGBA. Each of these steps needs the GL context current, the destructor too unless
 * Release ran before it.
 */
#include "engine/render/gl/RenderTarget.h"

#include <epoxy/gl.h>

namespace engine {

RenderTarget::~RenderTarget() { Release(); }

void RenderTarget::Release() {
    if (fbo_) {
        const GLuint f = fbo_;
        glDeleteFramebuffers(1, &f);
        fbo_ = 0;
    }
    Texture::Destroy(color_);
    bgra_ = false;
}

bool RenderTarget::Resize(int width, int height) {
    // The size is compared only while a framebuffer exists, so a released target is made again
    // even at its old size.
    if (fbo_ && width == color_.width && height == color_.height) return true;
    Release();
    // BGRA where the driver has it: the window's own order, which software GL draws and
    // samples several times faster than RGBA. Without it, or when such a framebuffer is not
    // complete, RGBA.
    static const bool bgra = epoxy_has_gl_extension("GL_EXT_texture_format_BGRA8888");
    if (bgra && Make(width, height, true)) return true;
    return Make(width, height, false);
}

bool RenderTarget::Make(int width, int height, bool bgra) {
    Release();
    GLuint tex = 0;
    glGenTextures(1, &tex);
    glBindTexture(GL_TEXTURE_2D, tex);
    if (bgra) {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_BGRA_EXT, width, height, 0, GL_BGRA_EXT, GL_UNSIGNED_BYTE, nullptr);
    } else {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    color_ = Texture{tex, width, height, false, false};
    Texture::Track(color_);
    GLuint fbo = 0;
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, tex, 0);
    // Both members are set before the check, so that Release can delete the framebuffer and the
    // texture when the driver refuses them.
    fbo_ = fbo;
    bgra_ = bgra;
    // Make leaves its own framebuffer bound, so a caller has to bind whatever it draws into next.
    const bool ok = glGetError() == GL_NO_ERROR && glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (!ok) Release();
    return ok;
}

void RenderTarget::Bind() const {
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glViewport(0, 0, color_.width, color_.height);
}

}  // namespace engine
