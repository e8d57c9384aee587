#pragma once
#include <cstddef>
#include <memory>
#include <string>

#include "engine/render/gl/AlphaCoverage.h"
#include "engine/render/gl/PlainRows.h"

struct SDL_Surface;

namespace engine {

struct DecodedImage;
class TextureStream;

/// A GL texture: its name and size in pixels. Row 0 is the bottom of the picture, as in
/// render targets, so texture coordinates run up from the bottom-left everywhere.
struct Texture {
    unsigned id = 0;
    int width = 0;
    int height = 0;
    bool mipmapped = false;
    /// Every pixel fully opaque: drawn without blending when nothing makes it see-through.
    bool opaque = false;
    /// Every pixel opaque white: sampling it gives 1, so it is drawn untextured.
    bool white = false;
    /// A sprite's picture uploaded without its smaller levels: the renderer makes them the
    /// first time it is drawn smaller than its size (see TextureCache::AddMipLevels).
    bool mipsWhenSmaller = false;
    /// A sprite's 1x picture: the renderer swaps in the 2x one (with its levels) the first
    /// time it is drawn larger than about 1.4 view pixels a texel, where the 2x picture's
    /// own texels would show (see TextureCache::Sharpen).
    bool sharperWhenLarger = false;
    /// Where the picture shows and where it is opaque (measured for uploaded pictures), so
    /// that quads drawn with it skip its clear margins and draw its opaque interior unblended.
    AlphaCoverage coverage{};
    /// Its level 0 is mostly one colour along each row: drawn opaque, it is drawn as bands of
    /// vertex colours with its details over them (see PlainRows).
    std::shared_ptr<const PlainRows> plain{};
    /// The GL texture holds only the plain picture's details (PlainRows' atlas): it draws
    /// only as bands and details. `width` and `height` stay the picture's. See
    /// TextureCache::Whole for the picture itself.
    bool atlas = false;
    /// Counts the times its texels were replaced under the same name (another picture or
    /// its levels uploaded, or shrunk): what was drawn with an older version may differ.
    unsigned version = 0;

    bool Valid() const { return id != 0; }
    /// Its GPU memory in bytes: RGBA8, with its smaller levels when mipmapped.
    size_t Bytes() const;
    /// Counts a texture made outside Upload (render targets, built-in ones) in the totals.
    static void Track(const Texture& made);
    /// Stops counting one that Track counted (its storage went, or another now counts it).
    static void Untrack(const Texture& gone);
    /// GPU memory of every texture alive now, and the most there ever was, in bytes.
    static size_t BytesInUse();
    static size_t PeakBytes();
    /// Uploads a surface (any format) as a new texture, with mipmaps if asked; false when it cannot.
    static bool FromSurface(SDL_Surface* surface, Texture& out, bool mipmaps);
    /// Uploads a decoded picture (all its levels) as a new texture, or into `out`'s texture
    /// when it has one (its size may change).
    static bool Upload(const DecodedImage& image, Texture& out);
    /// The same, freeing each decoded level once the driver has its copy. With `compact`, a
    /// picture without levels that is mostly plain rows goes up as its atlas alone.
    static bool Upload(DecodedImage&& image, Texture& out, bool compact = false);
    /// Reads a PNG file into the texture (a new one, or `out`'s), with its smaller levels if
    /// asked: a band of rows at a time where the file streams (DecodedImage::StreamFile), so
    /// that the picture is never held whole beside the driver's copy; decoded whole where it
    /// does not. False with the reason.
    /// With `compact`, as Upload: a streamed picture's details are then copied into its atlas
    /// on the GPU and the whole picture's storage goes.
    static bool UploadFile(const std::string& path, bool mipmaps, Texture& out, std::string& error, bool compact = false);
    /// Makes `out` the texture a TextureStream filled, every row of it come, with what the
    /// decode found of the picture (`facts`: opaque, white, coverage, plain rows; its levels
    /// are not read). When `out` held another texture, that one is the caller's to delete.
    /// With `compact`, as UploadFile.
    static void Adopt(const TextureStream& filled, DecodedImage&& facts, Texture& out, bool compact);
    /// Drops the texture's texels (it becomes a clear 1x1 picture under the same name), so
    /// that its storage is free before a new picture for it is decoded.
    static void Shrink(Texture& t);
    /// Deletes the GL texture (the context is current).
    static void Destroy(Texture& t);

private:
    static bool Upload(DecodedImage& image, Texture& out, bool consume, bool compact);
    /// Replaces a streamed picture's texels under the same name by its atlas.
    static void KeepAtlas(Texture& t);
};

}  // namespace engine
