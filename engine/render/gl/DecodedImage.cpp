/*
 * Decodes PNG files and SDL surfaces into RGBA rows, bottom row first, and works out opacity,
 * whiteness, alpha coverage and plain rows. A file is first streamed through libpng: ReadRows
 * decodes a row at a time and pushes it into a LevelCascade, which hands it to the receiver and
 * makes the smaller levels' rows along the way. When streaming declines a file without an error,
 * FromFile loads it through SDL_image and FromSurface instead. Both routes average with HalfRow,
 * so a picture's smaller levels do not depend on the route taken.
 */
#include "engine/render/gl/DecodedImage.h"

#include <SDL.h>
#include <SDL_image.h>
#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

namespace engine {

namespace {

/// A row of the next mip level from the two rows `a` and `b` (of `w` texels) it halves:
/// each 2x2 block averaged, weighted by alpha so that clear texels bring no dark fringe.
void HalfRow(const uint8_t* a, const uint8_t* b, int w, int nw, uint8_t* q) {
    for (int x = 0; x < nw; ++x) {
        // The largest sum is 4 * 255 * 255 = 260100, well within an unsigned.
        unsigned sum[3] = {0, 0, 0};
        unsigned alpha = 0;
        for (const uint8_t* r : {a, b}) {
            for (int dx = 0; dx < 2; ++dx) {
                // The clamp matters when w is 1: column 0 is then read twice. At an odd width
                // above 1 the last column is left out: w = 5 gives nw = 2, which reads columns 0
                // to 3.
                const uint8_t* p = r + static_cast<size_t>(std::min(w - 1, x * 2 + dx)) * 4;
                sum[0] += p[0] * p[3];
                sum[1] += p[1] * p[3];
                sum[2] += p[2] * p[3];
                alpha += p[3];
            }
        }
        // Rounded to nearest. One texel of red 200 and alpha 255 beside three clear ones gives
        // (51000 + 127) / 255 = 200, so the red keeps its strength while the alpha falls to (255 +
        // 2) / 4 = 64. Four clear texels give black, which also avoids dividing by zero.
        for (int c = 0; c < 3; ++c) q[c] = static_cast<uint8_t>(alpha ? (sum[c] + alpha / 2) / alpha : 0);
        q[3] = static_cast<uint8_t>((alpha + 2) / 4);
        q += 4;
    }
}

/// The next mip level, row by row.
void HalfSize(const std::vector<uint8_t>& src, int w, int h, std::vector<uint8_t>& dst, int& nw, int& nh) {
    nw = w > 1 ? w / 2 : 1;
    nh = h > 1 ? h / 2 : 1;
    dst.assign(static_cast<size_t>(nw) * static_cast<size_t>(nh) * 4, 0);
    const size_t row = static_cast<size_t>(w) * 4;
    for (int y = 0; y < nh; ++y) {
        // Row 0 is the bottom one, so an odd height above 1 loses its top row: h = 5 reads rows 0
        // to 3. The clamp pairs the row of a one-row picture with itself.
        const uint8_t* a = &src[row * static_cast<size_t>(std::min(h - 1, y * 2))];
        const uint8_t* b = &src[row * static_cast<size_t>(std::min(h - 1, y * 2 + 1))];
        HalfRow(a, b, w, nw, &dst[static_cast<size_t>(y) * static_cast<size_t>(nw) * 4]);
    }
}

/// Levels made as level 0's rows stream in, from the top down: each level keeps the upper
/// row of a pair until the lower one comes (a level of odd height drops its top row, as
/// HalfSize does; a level one row high halves that row with itself).
class LevelCascade {
public:
    LevelCascade(int width, int height, bool mipmaps, DecodedImage::Rows& rows) : rows_(rows) {
        int w = width;
        int h = height;
        // Level 0 needs no `made` row, as its rows come from the caller.
        levels_.push_back({w, h, {}, {}});
        // A side that reaches 1 stays there while the other goes on halving: 5x3 gives 2x1, then
        // 1x1.
        while (mipmaps && (w > 1 || h > 1)) {
            w = w > 1 ? w / 2 : 1;
            h = h > 1 ? h / 2 : 1;
            levels_.push_back({w, h, std::vector<uint8_t>(static_cast<size_t>(w) * 4), {}});
        }
        // The last level has nothing below it to feed, so it keeps no upper row. From here on
        // levels_ does not grow, which keeps the references taken in Push valid.
        for (size_t k = 0; k + 1 < levels_.size(); ++k) levels_[k].upper.resize(static_cast<size_t>(levels_[k].w) * 4);
    }
    int Count() const { return static_cast<int>(levels_.size()); }
    // Hands the row on, then recurses into the next level whenever this row completes one there.
    // Level 0 must be pushed from y = h - 1 down to 0, since a lower row is averaged with whatever
    // `upper` holds.
    void Push(size_t level, int y, const uint8_t* rgba) {
        rows_.Row(static_cast<int>(level), y, rgba);
        if (level + 1 >= levels_.size()) return;
        Level& from = levels_[level];
        Level& to = levels_[level + 1];
        if (from.h == 1) {
            HalfRow(rgba, rgba, from.w, to.w, to.made.data());
        } else {
            const int pair = y / 2;
            // With a height of 5, y = 4 gives pair 2 while the next level has rows 0 and 1, so it
            // is dropped. Then y = 3 is kept and y = 2 completes row 1.
            if (pair >= to.h) return;
            // Rows count up from the bottom, so the odd row of a pair is the upper one and comes
            // first.
            if (y % 2 == 1) {
                std::copy(rgba, rgba + from.upper.size(), from.upper.begin());
                return;
            }
            HalfRow(rgba, from.upper.data(), from.w, to.w, to.made.data());
        }
        // `made` is overwritten by the next pair, so a receiver must copy a row it wants to keep
        // before Row returns.
        Push(level + 1, from.h == 1 ? 0 : y / 2, to.made.data());
    }

private:
    struct Level {
        int w;
        int h;
        std::vector<uint8_t> made;   // the row just made
        std::vector<uint8_t> upper;  // the upper row of the pair waiting for its lower one
    };
    std::vector<Level> levels_;
    DecodedImage::Rows& rows_;
};

// libpng requires that an error handler does not return. The message is copied out first, then the
// jump lands in ReadGuarded.
void PngError(png_structp png, png_const_charp message) {
    auto* error = static_cast<std::string*>(png_get_error_ptr(png));
    if (error) *error = message;
    png_longjmp(png, 1);
}
// Passed in place of libpng's default handler, which would print warnings to stderr.
void PngWarning(png_structp, png_const_charp) {}

}  // namespace

bool DecodedImage::FromSurface(const SDL_Surface* surface, bool mipmaps, DecodedImage& out) {
    if (!surface || surface->w <= 0 || surface->h <= 0) return false;
    const int w = surface->w;
    const int h = surface->h;
    const size_t row = static_cast<size_t>(w) * 4;
    // Reuses the storage `out` already has (labels are drawn again and again).
    out.width = w;
    out.height = h;
    out.opaque = false;
    out.white = false;
    out.plain.reset();
    out.levels.resize(1);
    std::vector<uint8_t>& px = out.levels[0];
    // Bytes kept from an earlier picture need no clearing: the branches below write every row in
    // full.
    px.resize(row * static_cast<size_t>(h));
    const Uint32 format = surface->format->format;
    bool opaque = true;
    if (format == SDL_PIXELFORMAT_RGBA32 || format == SDL_PIXELFORMAT_RGB24) {
        // The usual PNG layouts, turned bottom row first in one pass.
        const bool rgb = format == SDL_PIXELFORMAT_RGB24;
        const auto* src = static_cast<const uint8_t*>(surface->pixels);
        for (int y = 0; y < h; ++y) {
            // Rows are stepped by pitch, not by width, because SDL may pad them.
            const uint8_t* s = src + static_cast<size_t>(y) * static_cast<size_t>(surface->pitch);
            uint8_t* d = &px[row * static_cast<size_t>(h - 1 - y)];
            if (rgb) {
                for (int x = 0; x < w; ++x) {
                    d[x * 4 + 0] = s[x * 3 + 0];
                    d[x * 4 + 1] = s[x * 3 + 1];
                    d[x * 4 + 2] = s[x * 3 + 2];
                    d[x * 4 + 3] = 255;
                }
            } else {
                std::memcpy(d, s, row);
                // Stops looking at the first texel that is not opaque, and skips the later rows
                // too.
                for (int x = 0; x < w && opaque; ++x) opaque = s[x * 4 + 3] == 255;
            }
        }
    } else {
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(const_cast<SDL_Surface*>(surface), SDL_PIXELFORMAT_RGBA32, 0);
        if (!rgba) return false;
        SDL_LockSurface(rgba);
        const auto* src = static_cast<const uint8_t*>(rgba->pixels);
        for (int y = 0; y < h; ++y) {
            const uint8_t* s = src + static_cast<size_t>(y) * static_cast<size_t>(rgba->pitch);
            std::memcpy(&px[row * static_cast<size_t>(h - 1 - y)], s, row);
            for (int x = 0; x < w && opaque; ++x) opaque = s[x * 4 + 3] == 255;
        }
        SDL_UnlockSurface(rgba);
        SDL_FreeSurface(rgba);
    }
    out.opaque = opaque;
    out.white = opaque && std::all_of(px.begin(), px.end(), [](uint8_t b) { return b == 255; });
    out.coverage = AlphaCoverage::Measure(px.data(), w, h);
    if (opaque && !out.white) {
        PlainRows::Builder plain;
        plain.Begin(w, h);
        // Rows reach the builder from the bottom up here but from the top down in ReadRows, so it
        // must accept either order.
        for (int y = 0; y < h; ++y) plain.Row(y, &px[row * static_cast<size_t>(y)]);
        out.plain = plain.Finish();
    }
    if (mipmaps) AddLevels(out);
    return true;
}

void DecodedImage::AddLevels(DecodedImage& image) {
    image.levels.resize(1);
    int lw = image.width;
    int lh = image.height;
    while (lw > 1 || lh > 1) {
        std::vector<uint8_t> next;
        int nw = 0;
        int nh = 0;
        HalfSize(image.levels.back(), lw, lh, next, nw, nh);
        // Pushed only once HalfSize is done with levels.back(), as growing the vector may move its
        // elements.
        image.levels.push_back(std::move(next));
        lw = nw;
        lh = nh;
    }
}

void DecodedImage::Gather::Begin(int width, int height, int levels) {
    // The size is stored before the loop, which halves the parameters as it goes.
    out_.width = width;
    out_.height = height;
    out_.levels.resize(static_cast<size_t>(levels));
    widths_.clear();
    for (auto& level : out_.levels) {
        level.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
        widths_.push_back(width);
        width = width > 1 ? width / 2 : 1;
        height = height > 1 ? height / 2 : 1;
    }
}

void DecodedImage::Gather::Row(int level, int y, const uint8_t* rgba) {
    if (level < 0 || static_cast<size_t>(level) >= widths_.size()) return;
    const size_t row = static_cast<size_t>(widths_[static_cast<size_t>(level)]) * 4;
    std::vector<uint8_t>& bytes = out_.levels[static_cast<size_t>(level)];
    // Checked against the level's real size, so a row outside the picture is ignored rather than
    // written past the end.
    if (y < 0 || row * (static_cast<size_t>(y) + 1) > bytes.size()) return;
    std::memcpy(&bytes[row * static_cast<size_t>(y)], rgba, row);
}

bool DecodedImage::FromFile(const std::string& path, bool mipmaps, DecodedImage& out, std::string& error) {
    // Read into its own rows where the file streams: no surface beside them.
    Gather rows(out);
    if (StreamFile(path, mipmaps, rows, out.opaque, out.coverage, error, &out.plain, &out.white)) return true;
    // An error here means that rows had already been handed on, so the file is not tried a second
    // time.
    if (!error.empty()) return false;
    SDL_Surface* s = IMG_Load(path.c_str());
    if (!s) {
        error = std::string("cannot read ") + path + ": " + IMG_GetError();
        return false;
    }
    // The file's own pixels go before the smaller levels are made.
    const bool ok = FromSurface(s, false, out);
    SDL_FreeSurface(s);
    if (!ok) {
        error = "cannot convert " + path;
        return false;
    }
    if (mipmaps) AddLevels(out);
    return true;
}

namespace {

/// What a streamed read works with, made before libpng's jump point so that none of it is
/// lost to a read error.
struct StreamState {
    std::vector<uint8_t> row;
    std::vector<uint8_t> rgba;
    // The whole picture's alpha, bottom row first, since the coverage is measured once all rows
    // are in.
    std::vector<uint8_t> alpha;
    std::unique_ptr<LevelCascade> cascade;
    PlainRows::Builder plain;
    bool wantPlain = false;
    bool streams = false;
    // Set just before the receiver's Begin. It decides whether StreamFile reports a libpng error
    // or leaves the file to the fallback.
    bool began = false;
    bool opaque = true;
    bool white = true;
    int width = 0;
    int height = 0;
};

/// The read itself; libpng jumps out of it on an error.
void ReadRows(png_structp png, png_infop info, bool mipmaps, DecodedImage::Rows& rows, StreamState& st) {
    // StreamFile has already read the 8 signature bytes, so libpng must not expect them again.
    png_set_sig_bytes(png, 8);
    png_read_info(png, info);
    st.width = static_cast<int>(png_get_image_width(png, info));
    st.height = static_cast<int>(png_get_image_height(png, info));
    const int type = png_get_color_type(png, info);
    // No libpng transformations are set up, so a file row must already be 3 or 4 plain bytes a
    // texel. Interlaced files need several passes, and a tRNS chunk would give an RGB file
    // transparency that the fixed alpha of 255 loses.
    st.streams = png_get_bit_depth(png, info) == 8 && png_get_interlace_type(png, info) == PNG_INTERLACE_NONE &&
                 (type == PNG_COLOR_TYPE_RGBA || type == PNG_COLOR_TYPE_RGB) && !png_get_valid(png, info, PNG_INFO_tRNS) &&
                 st.width > 0 && st.height > 0;
    if (!st.streams) return;
    const bool rgb = type == PNG_COLOR_TYPE_RGB;
    const auto w = static_cast<size_t>(st.width);
    st.row.resize(w * (rgb ? 3 : 4));
    st.rgba.resize(w * 4);
    st.alpha.resize(w * static_cast<size_t>(st.height));
    st.cascade = std::make_unique<LevelCascade>(st.width, st.height, mipmaps, rows);
    st.began = true;
    rows.Begin(st.width, st.height, st.cascade->Count());
    if (st.wantPlain) st.plain.Begin(st.width, st.height);
    for (int i = 0; i < st.height; ++i) {
        png_read_row(png, st.row.data(), nullptr);
        const int y = st.height - 1 - i;  // the file's rows run from the top
        uint8_t* out = st.rgba.data();
        if (rgb) {
            for (size_t x = 0; x < w; ++x) {
                out[x * 4 + 0] = st.row[x * 3 + 0];
                out[x * 4 + 1] = st.row[x * 3 + 1];
                out[x * 4 + 2] = st.row[x * 3 + 2];
                out[x * 4 + 3] = 255;
            }
        } else {
            std::memcpy(out, st.row.data(), w * 4);
        }
        uint8_t* a = &st.alpha[w * static_cast<size_t>(y)];
        for (size_t x = 0; x < w; ++x) {
            a[x] = out[x * 4 + 3];
            st.opaque = st.opaque && a[x] == 255;
        }
        // Once a row is not white, the later ones are no longer scanned.
        st.white = st.white && std::all_of(out, out + w * 4, [](uint8_t b) { return b == 255; });
        if (st.wantPlain) st.plain.Row(y, out);
        st.cascade->Push(0, y, out);
    }
}

/// Runs ReadRows behind libpng's jump point; false when libpng met an error.
bool ReadGuarded(png_structp png, png_infop info, bool mipmaps, DecodedImage::Rows& rows, StreamState& st) {
    // An error in ReadRows returns here a second time with a nonzero value. The jump runs no
    // destructors, so ReadRows must keep anything that owns memory in `st`, not in locals alive
    // across a libpng call.
    if (setjmp(png_jmpbuf(png))) return false;
    ReadRows(png, info, mipmaps, rows, st);
    return true;
}

}  // namespace

bool DecodedImage::StreamFile(const std::string& path, bool mipmaps, Rows& rows, bool& opaque, AlphaCoverage& coverage,
                              std::string& error, std::shared_ptr<const PlainRows>* plain, bool* white) {
    // Cleared first, so every failure leaves no plain rows and `white` false. `opaque` and
    // `coverage` are written only on success.
    if (plain) plain->reset();
    if (white) *white = false;
    error.clear();
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
    png_byte signature[8];
    // A missing file or another format ends here with `error` empty, which sends FromFile on to
    // SDL_image.
    if (!file || std::fread(signature, 1, 8, file.get()) != 8 || png_sig_cmp(signature, 0, 8) != 0) return false;
    // PngError writes into `error` through this pointer, so the string must outlive the read
    // struct.
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &error, &PngError, &PngWarning);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return false;
    }
    png_init_io(png, file.get());
    StreamState st;
    st.wantPlain = plain != nullptr;
    const bool read = ReadGuarded(png, info, mipmaps, rows, st);
    // Reached after a success and after a jump alike, so the libpng structs are freed on both
    // paths.
    png_destroy_read_struct(&png, &info, nullptr);
    if (!read) {
        // Before the first row nothing was handed on: FromFile may still read it, or say why not.
        if (st.began) {
            error = "cannot read " + path + ": " + (error.empty() ? "a broken PNG" : error);
        } else {
            error.clear();
        }
        return false;
    }
    if (!st.streams) return false;
    opaque = st.opaque;
    coverage = AlphaCoverage::MeasureAlpha(st.alpha.data(), st.width, st.height);
    if (white) *white = st.white;
    if (plain && st.opaque && !st.white) *plain = st.plain.Finish();
    return true;
}

}  // namespace engine
