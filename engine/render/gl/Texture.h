#pragma once

struct SDL_Surface;

namespace engine {

/// A GL texture: its name and size in pixels. Row 0 is the bottom of the picture, as in
/// render targets, so texture coordinates run up from the bottom-left everywhere.
struct Texture {
    unsigned id = 0;
    int width = 0;
    int height = 0;
    bool mipmapped = false;

    bool Valid() const { return id != 0; }
    /// Uploads a surface (any format) as a new texture with mipmaps; false when it cannot.
    static bool FromSurface(SDL_Surface* surface, Texture& out, bool mipmaps);
    /// Deletes the GL texture (the context is current).
    static void Destroy(Texture& t);
};

}  // namespace engine
