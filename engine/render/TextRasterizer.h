#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/core/Ref.h"
#include "engine/render/gl/DecodedImage.h"
#include "engine/render/gl/Texture.h"

typedef struct _TTF_Font TTF_Font;

namespace engine {

class Text;

/// Turns text labels into textures with SDL_ttf (DejaVu Sans), white on transparent so
/// the label's colour tints them. A label is rasterized again only when its revision,
/// its pixel size or its wrap width changes (a label hidden for a while keeps its
/// texture); textures of labels gone are dropped.
class TextRasterizer {
public:
    TextRasterizer() = default;
    ~TextRasterizer();
    TextRasterizer(const TextRasterizer&) = delete;
    TextRasterizer& operator=(const TextRasterizer&) = delete;

    /// The label's texture at this font size and wrap width in pixels (horizontal
    /// alignment 0 left, 1 centre, 2 right); nullptr for empty text or when the font is missing.
    const Texture* Get(const Text& label, int pixelSize, int wrapWidth, int align);
    /// Frees the textures of labels destroyed, or not drawn for a long while (once a frame).
    void EndFrame();
    /// Deletes every texture and closes the fonts (the GL context is current).
    void Release();
    /// Rasterizations so far (tests: a label is not redrawn without a change).
    uint64_t Rasterizations() const { return rasterizations_; }

private:
    struct Entry {
        std::shared_ptr<Life> life;
        uint64_t revision = 0;
        int pixelSize = 0;
        int wrap = 0;
        int align = 0;
        Texture texture;
        uint64_t lastUsed = 0;
    };
    TTF_Font* Font(int pixelSize);

    std::unordered_map<const Text*, Entry> entries_;
    DecodedImage scratch_;  // a label's pixels on their way to its texture, kept for reuse
    TTF_Font* font_ = nullptr;  // the one face, set to the size last asked for
    int fontSize_ = 0;
    bool ttfStarted_ = false;
    bool fontMissingLogged_ = false;
    uint64_t rasterizations_ = 0;
    uint64_t frame_ = 0;
};

}  // namespace engine
