#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/gl/AlphaCoverage.h"
#include "engine/render/gl/PlainRows.h"

struct SDL_Surface;

namespace engine {

/// A picture decoded into RGBA bytes, bottom row first, with its smaller mip levels:
/// made on any thread, uploaded to GL on the render thread.
struct DecodedImage {
    int width = 0;
    int height = 0;
    /// Every pixel fully opaque.
    bool opaque = false;
    /// Every pixel opaque white (a plain white picture: drawn untextured).
    bool white = false;
    /// Where level 0 shows and where it is fully opaque.
    AlphaCoverage coverage{};
    /// Its plain rows, when it is opaque and mostly one colour along each row.
    std::shared_ptr<const PlainRows> plain;
    /// Level 0 first, then each half the size down to 1x1 (only level 0 without mipmaps).
    std::vector<std::vector<uint8_t>> levels;

    /// Converts a surface (any format) into `out`, reusing its storage; false when it cannot.
    static bool FromSurface(const SDL_Surface* surface, bool mipmaps, DecodedImage& out);
    /// Reads a PNG file; false with the reason.
    static bool FromFile(const std::string& path, bool mipmaps, DecodedImage& out, std::string& error);
    /// Makes the smaller levels from level 0 (dropping any it had).
    static void AddLevels(DecodedImage& image);

    /// Where StreamFile hands a picture's rows as they are read.
    struct Rows {
        virtual ~Rows() = default;
        /// The picture's size and its number of levels (1 without mipmaps) are known.
        virtual void Begin(int width, int height, int levels) = 0;
        /// Row `y` (counted up from the bottom) of a level, RGBA; each level's rows come from
        /// the top down, a smaller level's as soon as the rows it is made of have come.
        virtual void Row(int level, int y, const uint8_t* rgba) = 0;
    };
    /// Streamed rows gathered into a picture's levels (its size and levels set by Begin).
    class Gather : public Rows {
    public:
        explicit Gather(DecodedImage& out) : out_(out) {}
        void Begin(int width, int height, int levels) override;
        void Row(int level, int y, const uint8_t* rgba) override;

    private:
        DecodedImage& out_;
        std::vector<int> widths_;
    };
    /// Reads a PNG file a few rows at a time, never holding the whole picture (only its alpha,
    /// a quarter of it, for the coverage): the rows and levels FromFile would give, handed to
    /// `rows`, then `opaque` and `coverage` set. Only 8-bit RGBA and RGB files without
    /// interlacing stream: any other kind returns false with `error` empty (FromFile reads it).
    /// `plain`, when given, is set to the picture's plain rows (see PlainRows), and `white` to
    /// whether it is plain opaque white (which has no plain rows: it is drawn untextured).
    static bool StreamFile(const std::string& path, bool mipmaps, Rows& rows, bool& opaque, AlphaCoverage& coverage,
                           std::string& error, std::shared_ptr<const PlainRows>* plain = nullptr, bool* white = nullptr);
};

}  // namespace engine
