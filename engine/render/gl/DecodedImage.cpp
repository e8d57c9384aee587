#include "engine/render/gl/DecodedImage.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstring>

namespace engine {

namespace {

/// The next mip level: each 2x2 block averaged, weighted by alpha so that clear texels
/// bring no dark fringe.
void HalfSize(const std::vector<uint8_t>& src, int w, int h, std::vector<uint8_t>& dst, int& nw, int& nh) {
    nw = w > 1 ? w / 2 : 1;
    nh = h > 1 ? h / 2 : 1;
    dst.assign(static_cast<size_t>(nw) * static_cast<size_t>(nh) * 4, 0);
    for (int y = 0; y < nh; ++y) {
        for (int x = 0; x < nw; ++x) {
            unsigned sum[3] = {0, 0, 0};
            unsigned alpha = 0;
            for (int dy = 0; dy < 2; ++dy) {
                for (int dx = 0; dx < 2; ++dx) {
                    const int sx = std::min(w - 1, x * 2 + dx);
                    const int sy = std::min(h - 1, y * 2 + dy);
                    const uint8_t* p = &src[(static_cast<size_t>(sy) * static_cast<size_t>(w) + static_cast<size_t>(sx)) * 4];
                    sum[0] += p[0] * p[3];
                    sum[1] += p[1] * p[3];
                    sum[2] += p[2] * p[3];
                    alpha += p[3];
                }
            }
            uint8_t* q = &dst[(static_cast<size_t>(y) * static_cast<size_t>(nw) + static_cast<size_t>(x)) * 4];
            for (int c = 0; c < 3; ++c) q[c] = static_cast<uint8_t>(alpha ? (sum[c] + alpha / 2) / alpha : 0);
            q[3] = static_cast<uint8_t>((alpha + 2) / 4);
        }
    }
}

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
    out.levels.resize(1);
    std::vector<uint8_t>& px = out.levels[0];
    px.resize(row * static_cast<size_t>(h));
    const Uint32 format = surface->format->format;
    bool opaque = true;
    if (format == SDL_PIXELFORMAT_RGBA32 || format == SDL_PIXELFORMAT_RGB24) {
        // The usual PNG layouts, turned bottom row first in one pass.
        const bool rgb = format == SDL_PIXELFORMAT_RGB24;
        const auto* src = static_cast<const uint8_t*>(surface->pixels);
        for (int y = 0; y < h; ++y) {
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
        image.levels.push_back(std::move(next));
        lw = nw;
        lh = nh;
    }
}

bool DecodedImage::FromFile(const std::string& path, bool mipmaps, DecodedImage& out, std::string& error) {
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

}  // namespace engine
