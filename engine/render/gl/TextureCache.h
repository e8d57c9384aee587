#pragma once
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/gl/Texture.h"

namespace engine {

/// The sprites' textures, each loaded once with SDL_image the first time it is drawn,
/// and the built-in ones (white, transparent, the "missing" checker).
class TextureCache {
public:
    /// Makes the built-in textures; the GL context is current.
    void Init();
    /// Deletes every texture.
    void Release();

    /// A sprite's texture; a sprite that cannot be loaded is logged once and drawn as the checker.
    const Texture& Sprite(std::string_view name);
    /// Uploads the pictures the image loader has finished (once a frame, window runs).
    void UploadReady();
    const Texture& White() const { return white_; }
    const Texture& Transparent() const { return transparent_; }
    const Texture& Missing() const { return missing_; }
    size_t LoadedCount() const { return sprites_.size(); }

private:
    const Texture& Add(std::string_view name);
    std::vector<std::string> ready_;
    static Texture Solid(const unsigned char* rgba, int w, int h);
    std::map<std::string, Texture, std::less<>> sprites_;
    Texture white_;
    Texture transparent_;
    Texture missing_;
};

}  // namespace engine
