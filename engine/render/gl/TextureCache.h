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
    /// A sprite's texture with its smaller levels added (decoded again, at once), the first
    /// time it is drawn smaller than its size; returns the texture to draw with.
    const Texture& AddMipLevels(const Texture& texture);
    /// A sprite's texture from the 2x picture (with its smaller levels) in place of the 1x
    /// one, the first time it is drawn larger than the 1x picture can show.
    const Texture& Sharpen(const Texture& texture);
    const Texture& White() const { return white_; }
    const Texture& Transparent() const { return transparent_; }
    const Texture& Missing() const { return missing_; }
    size_t LoadedCount() const { return sprites_.size(); }

private:
    const Texture& Add(std::string_view name);
    const Texture& Redecode(const Texture& texture, bool full);
    std::vector<std::string> ready_;
    static Texture Solid(const unsigned char* rgba, int w, int h);
    std::map<std::string, Texture, std::less<>> sprites_;
    Texture white_;
    Texture transparent_;
    Texture missing_;
};

}  // namespace engine
