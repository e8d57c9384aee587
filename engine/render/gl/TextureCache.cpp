#include "engine/render/gl/TextureCache.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>

#include "engine/data/Log.h"
#include "engine/render/SpriteCatalog.h"
#include "engine/render/gl/DecodedImage.h"
#include "engine/render/gl/ImageLoader.h"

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
    Texture::Track(t);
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
    white_.opaque = true;
    white_.white = true;
    transparent_ = Solid(kClear.data(), 1, 1);
    missing_ = Solid(checker.data(), 4, 4);
    missing_.opaque = true;
}

void TextureCache::Release() {
    for (auto& [name, slot] : sprites_) {
        if (slot.texture.id != missing_.id) Texture::Destroy(slot.texture);
    }
    sprites_.clear();
    growing_.clear();
    while (!fills_.empty()) DropFill(fills_.begin()->first);
    for (Texture& t : retired_) Texture::Destroy(t);
    retired_.clear();
    Texture::Destroy(white_);
    Texture::Destroy(transparent_);
    Texture::Destroy(missing_);
}

const Texture& TextureCache::Sprite(std::string_view name) {
    if (auto it = sprites_.find(name); it != sprites_.end()) {
        it->second.used = epoch_;
        return it->second.texture;
    }
    return Add(name);
}

void TextureCache::SceneSwitched() { ++epoch_; }

bool TextureCache::SweepUnused() {
    ImageLoader* loader = ImageLoader::Listening();
    if (!loader) return false;
    loader->TakeNamed(named_);
    std::sort(named_.begin(), named_.end());
    return DropUnnamed();
}

bool TextureCache::SweepBeforeFirstFrame(const std::vector<std::string_view>& shown) {
    ImageLoader* loader = ImageLoader::Listening();
    if (!loader) return false;
    for (std::string_view name : shown) {
        if (auto it = sprites_.find(name); it != sprites_.end()) it->second.used = epoch_;
    }
    loader->PeekNamed(named_);
    std::sort(named_.begin(), named_.end());
    return DropUnnamed();
}

bool TextureCache::DropUnnamed() {
    ImageLoader* loader = ImageLoader::Listening();
    bool any = false;
    for (auto it = sprites_.begin(); it != sprites_.end();) {
        const bool keep = it->second.used == epoch_ || std::binary_search(named_.begin(), named_.end(), it->first);
        if (keep) {
            ++it;
            continue;
        }
        const unsigned id = it->second.texture.id;
        ForgetGrowing(id);
        loader->DropSharpAhead(it->first);
        DropFill(it->first);
        if (id != missing_.id) Texture::Destroy(it->second.texture);
        it = sprites_.erase(it);
        any = true;
    }
    return any;
}

void TextureCache::UploadReady(double seconds) {
    ImageLoader* loader = ImageLoader::Listening();
    if (!loader) return;
    loader->Ready(ready_);
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    for (const std::string& name : ready_) {
        if (std::chrono::steady_clock::now() >= until) break;  // the rest wait for the next frame
        // A sprite named again by later scene data is decoded again; the texture it has stays.
        if (sprites_.find(name) == sprites_.end()) {
            Add(name);
        } else {
            loader->Discard(name);
        }
    }
}

const Texture& TextureCache::Add(std::string_view name) {
    Texture t;
    bool sharp = false;  // the loader decoded the 2x picture, as Sharpen would
    const std::string problem = SpriteCatalog::Problem(name);
    if (!problem.empty()) {
        Log::Error("render: " + problem);
    } else {
        DecodedImage image;
        std::string error;
        ImageLoader* loader = ImageLoader::Listening();
        const bool ok = loader ? loader->Take(name, image, error, &sharp)
                               : DecodedImage::FromFile(SpriteCatalog::TexturePath(name), false, image, error);
        if (!ok) {
            Log::Error("render: sprite \"" + std::string(name) + "\": " + error);
        } else if (!Texture::Upload(std::move(image), t, true)) {
            Log::Error("render: sprite \"" + std::string(name) + "\": cannot upload");
        }
    }
    if (!t.Valid()) t = missing_;
    if (t.id != missing_.id) {
        t.mipsWhenSmaller = true;
        t.sharperWhenLarger = !sharp && SpriteCatalog::TexturePath(name) != SpriteCatalog::PngPath(name);
    }
    return sprites_.emplace(std::string(name), Slot{t, epoch_, sharp && t.id != missing_.id}).first->second.texture;
}

bool TextureCache::ReadBack(const Texture& texture, DecodedImage& out) {
    if (!texture.Valid() || texture.mipmapped || texture.atlas || texture.width <= 0 || texture.height <= 0) return false;
    GLint drawing = 0;
    GLint reading = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &drawing);
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &reading);
    GLuint fbo = 0;
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture.id, 0);
    const bool complete = glCheckFramebufferStatus(GL_READ_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (complete) {
        out.width = texture.width;
        out.height = texture.height;
        out.opaque = texture.opaque;
        out.coverage = texture.coverage;
        out.plain = texture.plain;
        out.levels.assign(1, std::vector<uint8_t>(static_cast<size_t>(texture.width) * static_cast<size_t>(texture.height) * 4));
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, texture.width, texture.height, GL_RGBA, GL_UNSIGNED_BYTE, out.levels[0].data());
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(reading));
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(drawing));
    glDeleteFramebuffers(1, &fbo);
    return complete && glGetError() == GL_NO_ERROR;
}

void TextureCache::NoteLarger(const Texture& texture, float pixelsPerTexel) {
    if (!texture.sharperWhenLarger || !ImageLoader::Listening()) return;
    auto g = std::find_if(growing_.begin(), growing_.end(), [&](const Growing& x) { return x.id == texture.id; });
    if (g == growing_.end()) {
        growing_.push_back({texture.id, 0.0f, pixelsPerTexel, 1.0f, false});  // once per texture
        return;
    }
    g->now = std::max(g->now, pixelsPerTexel);
}

Texture TextureCache::Fill::Made() const {
    Texture t;
    t.id = stream.Id();
    t.width = stream.Width();
    t.height = stream.Height();
    t.mipmapped = stream.Levels() > 1;
    return t;
}

void TextureCache::Count(Fill& fill) {
    if (fill.counted || !fill.stream.Begun()) return;
    Texture::Track(fill.Made());
    fill.counted = true;
}

void TextureCache::ForgetGrowing(unsigned id) {
    growing_.erase(std::remove_if(growing_.begin(), growing_.end(), [id](const Growing& g) { return g.id == id; }),
                   growing_.end());
}

void TextureCache::DropFill(std::string_view name) {
    auto it = fills_.find(name);
    if (it == fills_.end()) return;
    if (it->second.counted) Texture::Untrack(it->second.Made());
    const GLuint id = it->second.stream.Id();
    glDeleteTextures(1, &id);
    fills_.erase(it);
}

void TextureCache::BeginFrame() {
    for (Texture& t : retired_) Texture::Destroy(t);
    retired_.clear();
    ImageLoader* loader = ImageLoader::Listening();
    if (!loader) return;
    for (Growing& g : growing_) {
        if (g.now <= 0.0f) continue;  // not drawn larger last frame
        const float rate = g.last > 0.0f ? g.now / g.last : 1.0f;
        const float now = g.now;
        const float lastRate = g.rate;
        g.last = now;
        g.rate = rate;
        g.now = 0.0f;
        // Past the size a pop-in overshoots to and growing fast enough to pass the 2x picture's
        // threshold within kAheadFrames: a zoom; its 2x picture is decoded now. A picture that
        // stops growing or turns back gives it up.
        const bool zoom = now > kZoomPixelsPerTexel && rate > 1.005f && lastRate > 1.005f &&
                          std::log(kSharpenPixelsPerTexel / now) / std::log(rate) <= kAheadFrames;
        const bool stopped = rate <= 1.0f;
        if (g.asked ? !stopped : !zoom) continue;
        for (const auto& [name, slot] : sprites_) {
            if (slot.texture.id != g.id) continue;
            if (g.asked) {
                loader->DropSharpAhead(name);
                DropFill(name);
            } else {
                loader->DecodeSharpAhead(name, slot.texture.mipmapped);
                if (!fills_.count(name)) {
                    GLuint id = 0;
                    glGenTextures(1, &id);
                    fills_.emplace(name, Fill{TextureStream(id)});
                }
            }
            break;
        }
        g.asked = !g.asked;
    }
    for (auto& [name, fill] : fills_) {
        loader->DrainSharpAhead(name, fill.stream);
        Count(fill);
    }
}

const Texture& TextureCache::AddMipLevels(const Texture& texture) { return Redecode(texture, false, true); }

const Texture& TextureCache::Sharpen(const Texture& texture, bool levels) { return Redecode(texture, true, levels); }

const Texture& TextureCache::Redecode(const Texture& texture, bool sharpen, bool levels) {
    for (auto& [name, slot] : sprites_) {
        Texture& t = slot.texture;
        if (t.id != texture.id) continue;
        if (sharpen ? !t.sharperWhenLarger : !t.mipsWhenSmaller) return t;
        // One try each, whatever comes of it.
        t.mipsWhenSmaller = false;
        if (sharpen) {
            // A picture drawn smaller before it was drawn larger (one that zooms) will be again.
            levels = levels || t.mipmapped;
            t.sharperWhenLarger = false;
            slot.sharp = true;
            // The 2x picture drawn larger than its 1x texels needs its levels only once drawn smaller.
            t.mipsWhenSmaller = !levels;
        }
        DecodedImage image;
        std::string error;
        if (!sharpen && levels && ReadBack(t, image)) {
            // The levels of the picture it holds, from its own texels: the same bytes the file
            // gives, without decoding it again.
            DecodedImage::AddLevels(image);
            if (!Texture::Upload(std::move(image), t)) Log::Error("render: sprite \"" + name + "\": cannot upload its levels");
            return t;
        }
        ImageLoader* loader = ImageLoader::Listening();
        auto fill = fills_.find(name);
        TextureStream* into = fill != fills_.end() ? &fill->second.stream : nullptr;
        if (sharpen && loader && loader->TakeSharpAhead(name, levels, image, into)) {
            if (image.levels.empty() && into && into->Begun()) {
                // It went into a texture of its own while the 1x one drew. That one goes once
                // this frame is drawn: a batch waiting to be drawn may hold its name.
                ForgetGrowing(t.id);
                retired_.push_back(t);
                if (fill->second.counted) Texture::Untrack(fill->second.Made());  // counted again as the sprite's
                Texture::Adopt(*into, std::move(image), t, !slot.whole);
                fills_.erase(fill);
                return t;
            }
            if (!image.levels.empty()) {
                DropFill(name);
                Texture::Shrink(t);
                if (!Texture::Upload(std::move(image), t, !slot.whole)) {
                    Log::Error("render: sprite \"" + name + "\": cannot upload its 2x picture");
                }
                return t;
            }
        }
        if (sharpen) DropFill(name);
        // The texels it has go first, so that they and the new picture are never held together.
        // The texture keeps its name: a batch waiting to be drawn may hold it.
        Texture::Shrink(t);
        // Read straight into the texture where the file streams: the new picture is never
        // held whole beside the driver's copy of it.
        const std::string path = slot.sharp ? SpriteCatalog::PngPath(name) : SpriteCatalog::TexturePath(name);
        bool ok = Texture::UploadFile(path, levels, t, error, !slot.whole);
        if (!ok) Log::Error("render: sprite \"" + name + "\": " + error);
        if (!ok) {
            // Back to the 1x picture alone (its texels went above).
            t.mipsWhenSmaller = slot.sharp;
            slot.sharp = false;
            ok = Texture::UploadFile(SpriteCatalog::TexturePath(name), false, t, error, !slot.whole);
            if (!ok) Log::Error("render: sprite \"" + name + "\": " + error);
        }
        return t;
    }
    return texture;
}

const Texture& TextureCache::Whole(const Texture& texture) {
    if (!texture.atlas) return texture;
    for (auto& [name, slot] : sprites_) {
        Texture& t = slot.texture;
        if (t.id != texture.id) continue;
        slot.whole = true;
        std::string error;
        const std::string path = slot.sharp ? SpriteCatalog::PngPath(name) : SpriteCatalog::TexturePath(name);
        Texture::Shrink(t);  // keeps its name and what it will be drawn as
        if (!Texture::UploadFile(path, false, t, error)) Log::Error("render: sprite \"" + name + "\": " + error);
        return t;
    }
    return texture;
}
}  // namespace engine


