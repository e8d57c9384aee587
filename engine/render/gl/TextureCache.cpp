#include "engine/render/gl/TextureCache.h"

#include <SDL.h>
#include <SDL_image.h>
#include <epoxy/gl.h>

#include <array>

#include "engine/data/Log.h"
#include "engine/render/SpriteCatalog.h"

namespace engine {

Texture TextureCache::Solid(const unsigned char* rgba, int w, int h) {
    Texture t;
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    t.id = id;
    t.width = w;
    t.height = h;
    return t;
}

void TextureCache::Init() {
    static constexpr std::array<unsigned char, 4> kWhite = {255, 255, 255, 255};
    static constexpr std::array<unsigned char, 4> kClear = {0, 0, 0, 0};
    // Magenta and black squares: a sprite that would not load is plain to see.
    std::array<unsigned char, 4 * 4 * 4> checker{};
    for (int i = 0; i < 16; ++i) {
        const bool on = ((i % 4) / 2 + (i / 4) / 2) % 2 == 0;
        checker[static_cast<size_t>(i) * 4 + 0] = on ? 255 : 0;
        checker[static_cast<size_t>(i) * 4 + 1] = 0;
        checker[static_cast<size_t>(i) * 4 + 2] = on ? 255 : 0;
        checker[static_cast<size_t>(i) * 4 + 3] = 255;
    }
    white_ = Solid(kWhite.data(), 1, 1);
    transparent_ = Solid(kClear.data(), 1, 1);
    missing_ = Solid(checker.data(), 4, 4);
}

void TextureCache::Release() {
    for (auto& [name, t] : sprites_) {
        if (t.id != missing_.id) Texture::Destroy(t);
    }
    sprites_.clear();
    Texture::Destroy(white_);
    Texture::Destroy(transparent_);
    Texture::Destroy(missing_);
}

const Texture& TextureCache::Sprite(std::string_view name) {
    if (auto it = sprites_.find(name); it != sprites_.end()) return it->second;
    Texture t;
    const std::string problem = SpriteCatalog::Problem(name);
    if (!problem.empty()) {
        Log::Error("render: " + problem);
    } else {
        const std::string path = SpriteCatalog::PngPath(name);
        SDL_Surface* s = IMG_Load(path.c_str());
        if (!s) {
            Log::Error("render: sprite \"" + std::string(name) + "\": cannot read " + path + ": " + IMG_GetError());
        } else {
            if (!Texture::FromSurface(s, t, true)) Log::Error("render: sprite \"" + std::string(name) + "\": cannot upload");
            SDL_FreeSurface(s);
        }
    }
    if (!t.Valid()) t = missing_;
    return sprites_.emplace(std::string(name), t).first->second;
}

}  // namespace engine
