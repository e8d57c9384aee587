#include "engine/render/gl/Texture.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include "engine/render/gl/DecodedImage.h"

namespace engine {

namespace {
size_t inUse = 0;  // the render thread's alone
size_t peak = 0;
void Add(size_t bytes) {
    inUse += bytes;
    if (inUse > peak) peak = inUse;
}
void Remove(size_t bytes) { inUse = bytes > inUse ? 0 : inUse - bytes; }
}  // namespace

size_t Texture::Bytes() const {
    if (!id) return 0;
    size_t total = 0;
    size_t w = static_cast<size_t>(width > 0 ? width : 0);
    size_t h = static_cast<size_t>(height > 0 ? height : 0);
    for (;;) {
        total += w * h * 4;
        if (!mipmapped || (w <= 1 && h <= 1)) break;
        w = w > 1 ? w / 2 : 1;
        h = h > 1 ? h / 2 : 1;
    }
    return total;
}

void Texture::Track(const Texture& made) { Add(made.Bytes()); }
size_t Texture::BytesInUse() { return inUse; }
size_t Texture::PeakBytes() { return peak; }

bool Texture::FromSurface(SDL_Surface* surface, Texture& out, bool mipmaps) {
    DecodedImage image;
    return DecodedImage::FromSurface(surface, mipmaps, image) && Upload(image, out);
}

bool Texture::Upload(const DecodedImage& image, Texture& out) { return Upload(const_cast<DecodedImage&>(image), out, false); }

bool Texture::Upload(DecodedImage&& image, Texture& out) { return Upload(image, out, true); }

void Texture::Shrink(Texture& t) {
    if (!t.id) return;
    ++t.version;
    static constexpr unsigned char kClear[4] = {0, 0, 0, 0};
    Remove(t.Bytes());
    glBindTexture(GL_TEXTURE_2D, t.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, kClear);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    t.width = 1;
    t.height = 1;
    t.mipmapped = false;
    t.opaque = false;
    t.white = false;
    t.coverage = AlphaCoverage{};
    Add(t.Bytes());
}

bool Texture::Upload(DecodedImage& image, Texture& out, bool consume) {
    if (image.width <= 0 || image.height <= 0 || image.levels.empty()) return false;
    GLuint id = out.id;
    Remove(out.Bytes());  // drawn into again: its old storage goes
    ++out.version;
    if (!id) glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Set before the levels come, so that the driver makes room for all of them at once.
    const bool mipmaps = image.levels.size() > 1;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, static_cast<GLint>(image.levels.size()) - 1);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mipmaps ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR);
    int w = image.width;
    int h = image.height;
    for (size_t level = 0; level < image.levels.size(); ++level) {
        glTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(level), GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     image.levels[level].data());
        if (consume) std::vector<uint8_t>().swap(image.levels[level]);
        w = w > 1 ? w / 2 : 1;
        h = h > 1 ? h / 2 : 1;
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    out.id = id;
    out.width = image.width;
    out.height = image.height;
    out.mipmapped = mipmaps;
    out.opaque = image.opaque;
    out.white = image.white;
    out.coverage = image.coverage;
    Add(out.Bytes());
    return true;
}

void Texture::Destroy(Texture& t) {
    if (t.id) {
        Remove(t.Bytes());
        const GLuint id = t.id;
        glDeleteTextures(1, &id);
    }
    t = Texture{};
}

}  // namespace engine
