/*
 * Puts pictures into GL textures and keeps a running total of the bytes they take. A picture
 * decoded in memory goes through the private Upload; a file is streamed into a texture that Adopt
 * then takes over, or is decoded whole and uploaded when it does not stream. Compact pictures end
 * as an atlas of details, packed in memory by Upload or copied on the GPU by KeepAtlas. The total
 * is worked out from the struct's own fields, so old bytes are subtracted before those fields
 * change and new ones added after. The calls need a current GL context.
 */
#include "engine/render/gl/Texture.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include "engine/render/gl/DecodedImage.h"
#include "engine/render/gl/TextureStream.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace engine {

namespace {
size_t inUse = 0;  // the render thread's alone
// Raised only in Add. Replacing a texture subtracts its old size first, so the two sizes are not
// summed here.
size_t peak = 0;
void Add(size_t bytes) {
    inUse += bytes;
    if (inUse > peak) peak = inUse;
}
// Stops at zero: the count is unsigned and would otherwise wrap round to a huge total.
void Remove(size_t bytes) { inUse = bytes > inUse ? 0 : inUse - bytes; }
}  // namespace

// Reckoned from the fields without asking GL, so it is right only while they match the storage. A
// mipmapped 4x2 picture gives 32 + 8 + 4 = 44 bytes, for 4x2, 2x1 and 1x1.
size_t Texture::Bytes() const {
    if (!id) return 0;
    // Here width and height are still the picture's, so the storage size has to come from the
    // atlas.
    if (atlas && plain) return static_cast<size_t>(plain->AtlasWidth()) * static_cast<size_t>(plain->AtlasHeight()) * 4;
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
void Texture::Untrack(const Texture& gone) { Remove(gone.Bytes()); }
size_t Texture::BytesInUse() { return inUse; }
size_t Texture::PeakBytes() { return peak; }

bool Texture::FromSurface(SDL_Surface* surface, Texture& out, bool mipmaps) {
    DecodedImage image;
    return DecodedImage::FromSurface(surface, mipmaps, image) && Upload(image, out);
}

bool Texture::Upload(const DecodedImage& image, Texture& out) {
    // The cast is sound because the levels are emptied only when consume is true, and it is false
    // here.
    return Upload(const_cast<DecodedImage&>(image), out, false, false);
}

bool Texture::Upload(DecodedImage&& image, Texture& out, bool compact) { return Upload(image, out, true, compact); }

bool Texture::UploadFile(const std::string& path, bool mipmaps, Texture& out, std::string& error, bool compact) {
    GLuint id = out.id;
    if (!id) glGenTextures(1, &id);
    TextureStream rows(id);
    DecodedImage facts;
    if (!DecodedImage::StreamFile(path, mipmaps, rows, facts.opaque, facts.coverage, error, &facts.plain, &facts.white)) {
        // An empty error means the file cannot be streamed, which is no failure; a filled one ends
        // the call. A name generated above is deleted on failure, while one that came with `out`
        // stays.
        if (!error.empty()) {
            if (!out.id) glDeleteTextures(1, &id);
            return false;
        }
        // Not a kind that streams: decoded whole.
        DecodedImage image;
        if (!DecodedImage::FromFile(path, mipmaps, image, error)) {
            if (!out.id) glDeleteTextures(1, &id);
            return false;
        }
        // Set first so that Upload fills this name instead of generating a second one.
        out.id = id;
        if (!Upload(std::move(image), out, compact)) return (error = "cannot upload " + path, false);
        return true;
    }
    Adopt(rows, std::move(facts), out, compact);
    return true;
}

void Texture::Adopt(const TextureStream& filled, DecodedImage&& facts, Texture& out, bool compact) {
    // With a different name nothing is subtracted: the old texture still exists, and its bytes
    // leave the total when its holder destroys it, as TextureCache does with retired ones.
    if (out.id == filled.Id()) Remove(out.Bytes());  // filled under its own name: its old storage went
    glBindTexture(GL_TEXTURE_2D, filled.Id());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    out.id = filled.Id();
    out.width = filled.Width();
    out.height = filled.Height();
    out.mipmapped = filled.Levels() > 1;
    out.opaque = facts.opaque;
    out.white = facts.white;
    out.coverage = facts.coverage;
    out.plain = std::move(facts.plain);
    out.atlas = false;
    ++out.version;
    // Done before Add, so the total gets the atlas's size when the atlas was made and the whole
    // picture's when it was not.
    if (compact && out.plain && !out.mipmapped && out.plain->Compact()) KeepAtlas(out);
    Add(out.Bytes());
}

void Texture::KeepAtlas(Texture& t) {
    const PlainRows& plain = *t.plain;
    GLint reading = 0;
    // Only the read binding is changed below, so only that one is saved and put back.
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &reading);
    GLuint fbo = 0;
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.id, 0);
    if (glCheckFramebufferStatus(GL_READ_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        // Kept whole: it draws as it did.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(reading));
        glDeleteFramebuffers(1, &fbo);
        return;
    }
    const int aw = plain.AtlasWidth();
    const int ah = plain.AtlasHeight();
    GLuint held = 0;
    glGenTextures(1, &held);
    glBindTexture(GL_TEXTURE_2D, held);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, aw, ah, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // Each detail with its ring; beyond the picture's edges the ring repeats the edge texels.
    const int w = t.width;
    const int h = t.height;
    for (size_t i = 0; i < plain.Details().size(); ++i) {
        const TexelRect& d = plain.Details()[i];
        const PlainRows::Place& p = plain.AtlasPlaces()[i];
        struct Span {
            int to;    // offset from the detail's first texel
            int from;  // the picture's texel
            int count;
        };
        // With x1 one past the last texel, a detail from 0 to 10 in a picture 100 wide copies
        // texel 0 to offset -1, texels 0 to 9 to offset 0 and texel 10 to offset 10. One from 90
        // to 100 takes its right ring from texel 99.
        const Span across[3] = {{-1, std::max(0, d.x0 - 1), 1}, {0, d.x0, d.Width()}, {d.Width(), std::min(w - 1, d.x1), 1}};
        const Span up[3] = {{-1, std::max(0, d.y0 - 1), 1}, {0, d.y0, d.Height()}, {d.Height(), std::min(h - 1, d.y1), 1}};
        for (const Span& r : up) {
            for (const Span& c : across) {
                // Nine copies a detail: the middle, four sides and four corners. Offset -1 means
                // each atlas place must have a free texel around it.
                glCopyTexSubImage2D(GL_TEXTURE_2D, 0, p.x + c.to, p.y + r.to, c.from, r.from, c.count, r.count);
            }
        }
    }
    // Into the picture's own name (a batch waiting to be drawn may hold it), its old storage gone.
    glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, held, 0);
    glBindTexture(GL_TEXTURE_2D, t.id);
    // Giving the name new storage discards its texels, which is why the details waited in `held`.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, aw, ah, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, aw, ah);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(reading));
    glDeleteFramebuffers(1, &fbo);
    glDeleteTextures(1, &held);
    t.atlas = true;
    ++t.version;
}

void Texture::Shrink(Texture& t) {
    if (!t.id) return;
    ++t.version;
    static constexpr unsigned char kClear[4] = {0, 0, 0, 0};
    // Must come before the size fields change, or the wrong amount would be subtracted.
    Remove(t.Bytes());
    glBindTexture(GL_TEXTURE_2D, t.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, kClear);
    // Only level 0 is redefined, so sampling must not reach for smaller levels that no longer fit
    // it.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    t.width = 1;
    t.height = 1;
    t.mipmapped = false;
    t.opaque = false;
    // The facts about the old picture go too: a clear texel drawn as opaque or white would show.
    // The mipsWhenSmaller and sharperWhenLarger flags stay as the caller set them.
    t.white = false;
    t.coverage = AlphaCoverage{};
    t.plain.reset();
    t.atlas = false;
    Add(t.Bytes());
}

bool Texture::Upload(DecodedImage& image, Texture& out, bool consume, bool compact) {
    // Refused before anything is touched, so `out` and the totals stay as they were.
    if (image.width <= 0 || image.height <= 0 || image.levels.empty()) return false;
    // A picture mostly of plain rows may go up as its details alone (see PlainRows).
    const bool atlas = compact && image.plain && image.levels.size() == 1 && image.plain->Compact() &&
                       image.levels[0].size() == static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4;
    std::vector<uint8_t> packed;
    if (atlas) {
        image.plain->FillAtlas(image.levels[0].data(), packed);
        // Swapping with an empty vector gives the memory back; clear() would keep its capacity.
        if (consume) std::vector<uint8_t>().swap(image.levels[0]);
    }
    GLuint id = out.id;
    Remove(out.Bytes());  // drawn into again: its old storage goes
    ++out.version;
    if (!id) glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Set before the levels come, so that the driver makes room for all of them at once.
    const size_t levels = atlas ? 1 : image.levels.size();
    const bool mipmaps = levels > 1;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, static_cast<GLint>(levels) - 1);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mipmaps ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR);
    int w = atlas ? image.plain->AtlasWidth() : image.width;
    int h = atlas ? image.plain->AtlasHeight() : image.height;
    // Sizes halve rounding down and stop at 1, as GL requires: 5x2, 2x1, 1x1. The decoded levels
    // must have these same sizes.
    for (size_t level = 0; level < levels; ++level) {
        glTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(level), GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     atlas ? packed.data() : image.levels[level].data());
        // GL has read the texels by the time glTexImage2D returns, so the level can be freed
        // before the next goes up.
        if (consume && !atlas) std::vector<uint8_t>().swap(image.levels[level]);
        w = w > 1 ? w / 2 : 1;
        h = h > 1 ? h / 2 : 1;
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    out.id = id;
    out.width = image.width;  // the picture's size, whatever the texture holds
    out.height = image.height;
    out.mipmapped = mipmaps;
    out.opaque = image.opaque;
    out.white = !atlas && image.white;
    out.coverage = image.coverage;
    out.plain = image.plain;
    out.atlas = atlas;
    Add(out.Bytes());
    return true;
}

// Other copies of the struct would keep the deleted name, so a shared texture must be destroyed
// once only; TextureCache compares with its missing_ picture for this. Without a name, only the
// fields are reset.
void Texture::Destroy(Texture& t) {
    if (t.id) {
        Remove(t.Bytes());
        const GLuint id = t.id;
        glDeleteTextures(1, &id);
    }
    t = Texture{};
}

}  // namespace engine
