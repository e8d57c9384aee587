#include "engine/render/gl/Texture.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <cstring>
#include <vector>

namespace engine {

bool Texture::FromSurface(SDL_Surface* surface, Texture& out, bool mipmaps) {
    if (!surface || surface->w <= 0 || surface->h <= 0) return false;
    // Bytes in R, G, B, A order whatever the machine's endianness.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    if (!rgba) return false;
    const int w = rgba->w;
    const int h = rgba->h;
    const size_t row = static_cast<size_t>(w) * 4;
    std::vector<unsigned char> pixels(row * static_cast<size_t>(h));
    SDL_LockSurface(rgba);
    const auto* src = static_cast<const unsigned char*>(rgba->pixels);
    for (int y = 0; y < h; ++y) {
        // Bottom row first.
        std::memcpy(&pixels[row * static_cast<size_t>(h - 1 - y)], src + static_cast<size_t>(y) * static_cast<size_t>(rgba->pitch), row);
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);

    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    if (mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mipmaps ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    out.id = id;
    out.width = w;
    out.height = h;
    out.mipmapped = mipmaps;
    return true;
}

void Texture::Destroy(Texture& t) {
    if (t.id) {
        const GLuint id = t.id;
        glDeleteTextures(1, &id);
    }
    t = Texture{};
}

}  // namespace engine
