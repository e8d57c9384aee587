#include "engine/render/TextRasterizer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>

#include "engine/core/Ref.h"
#include "engine/data/Log.h"
#include "engine/render/FontName.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {
constexpr int kLargestFont = 512;
constexpr uint64_t kForgetAfterFrames = 1800;  // half a minute unseen
}

TextRasterizer::~TextRasterizer() { Release(); }

TTF_Font* TextRasterizer::Font(int pixelSize) {
    pixelSize = std::clamp(pixelSize, 1, kLargestFont);
    if (font_) {
        // One face for every size: each face opened holds its own copy of the font's tables
        // (a few hundred KB), and labels come in many sizes. A change of size drops the
        // glyphs cached for the size before; labels are drawn again only when they change.
        if (pixelSize != fontSize_ && TTF_SetFontSize(font_, pixelSize) != 0) return (fontSize_ = 0, nullptr);
        fontSize_ = pixelSize;
        return font_;
    }
    if (!ttfStarted_) {
        if (TTF_Init() != 0) {
            if (!fontMissingLogged_) Log::Error(std::string("render: SDL_ttf: ") + TTF_GetError());
            fontMissingLogged_ = true;
            return nullptr;
        }
        ttfStarted_ = true;
    }
    const std::string path = FontName::Path(FontName::kRegular);
    font_ = TTF_OpenFont(path.c_str(), pixelSize);
    if (!font_) {
        if (!fontMissingLogged_) {
            Log::Error("render: " + FontName::Problem(FontName::kRegular) + ": " + TTF_GetError());
            fontMissingLogged_ = true;
        }
        return nullptr;
    }
    fontSize_ = pixelSize;
    return font_;
}

const Texture* TextRasterizer::Get(const Text& label, int pixelSize, int wrapWidth, int align) {
    Entry& e = entries_[&label];
    // Another label may have taken a dead one's address.
    if (e.life != label.LifeToken()) {
        Texture::Destroy(e.texture);
        e = Entry{};
        e.life = label.LifeToken();
    }
    e.lastUsed = frame_;
    if (e.revision == label.Revision() && e.pixelSize == pixelSize && e.wrap == wrapWidth && e.align == align) {
        return e.texture.Valid() ? &e.texture : nullptr;
    }
    e.revision = label.Revision();
    e.pixelSize = pixelSize;
    e.wrap = wrapWidth;
    e.align = align;
    if (label.GetText().empty()) {
        Texture::Destroy(e.texture);
        return nullptr;
    }
    TTF_Font* font = Font(pixelSize);
    if (!font) {
        Texture::Destroy(e.texture);
        return nullptr;
    }
    TTF_SetFontWrappedAlign(font, align == 1 ? TTF_WRAPPED_ALIGN_CENTER
                                  : align == 2 ? TTF_WRAPPED_ALIGN_RIGHT
                                               : TTF_WRAPPED_ALIGN_LEFT);
    const SDL_Color white{255, 255, 255, 255};
    SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(font, label.GetText().c_str(), white,
                                                    static_cast<Uint32>(std::max(0, wrapWidth)));
    ++rasterizations_;
    if (!s) {
        Log::Error(std::string("render: text \"") + label.GetText() + "\": " + TTF_GetError());
        Texture::Destroy(e.texture);
        return nullptr;
    }
    // The label's texture is drawn into again: no new GL name, no new buffer.
    const bool ok = DecodedImage::FromSurface(s, false, scratch_) && Texture::Upload(scratch_, e.texture);
    SDL_FreeSurface(s);
    if (!ok) Texture::Destroy(e.texture);
    return e.texture.Valid() ? &e.texture : nullptr;
}

void TextRasterizer::EndFrame() {
    ++frame_;
    for (auto it = entries_.begin(); it != entries_.end();) {
        const Entry& e = it->second;
        if (!e.life || !e.life->alive || frame_ - e.lastUsed > kForgetAfterFrames) {
            Texture::Destroy(it->second.texture);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

void TextRasterizer::Release() {
    for (auto& [label, e] : entries_) Texture::Destroy(e.texture);
    entries_.clear();
    if (font_) TTF_CloseFont(font_);
    font_ = nullptr;
    fontSize_ = 0;
    if (ttfStarted_) TTF_Quit();
    ttfStarted_ = false;
}

}  // namespace engine
