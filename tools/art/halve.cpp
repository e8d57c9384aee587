// art-halve: writes the 1x picture of a 2x sprite PNG, each 2x2 block averaged and weighted by
// alpha (so clear texels bring no dark fringe): the very texels of the renderer's first mip
// level of the 2x picture, so that art drawn from the 1x set at 540x960 looks as it did from
// the 2x set drawn at half its size. Rows are paired from the bottom, as the renderer pairs them.
// Usage: art-halve IN.png OUT.png  (on failure: "art: cannot halve IN: reason", exit 1, no OUT)
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: art-halve IN.png OUT.png\n");
        return 2;
    }
    const std::string in = argv[1];
    const std::string out = argv[2];
    auto fail = [&](const std::string& why) {
        std::fprintf(stderr, "art: cannot halve %s: %s\n", in.c_str(), why.c_str());
        std::remove((out + ".tmp").c_str());
        return 1;
    };
    SDL_Surface* loaded = IMG_Load(in.c_str());
    if (!loaded) return fail(IMG_GetError());
    SDL_Surface* src = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!src) return fail(SDL_GetError());
    const int w = src->w;
    const int h = src->h;
    const int nw = w > 1 ? w / 2 : 1;
    const int nh = h > 1 ? h / 2 : 1;
    SDL_Surface* dst = SDL_CreateRGBSurfaceWithFormat(0, nw, nh, 32, SDL_PIXELFORMAT_RGBA32);
    if (!dst) return fail(SDL_GetError());
    auto at = [](SDL_Surface* s, int x, int row) {
        return static_cast<uint8_t*>(s->pixels) + static_cast<size_t>(row) * static_cast<size_t>(s->pitch) +
               static_cast<size_t>(x) * 4;
    };
    // y counts from the bottom row; the surface's rows run from the top.
    for (int y = 0; y < nh; ++y) {
        for (int x = 0; x < nw; ++x) {
            unsigned sum[3] = {0, 0, 0};
            unsigned alpha = 0;
            for (int dy = 0; dy < 2; ++dy) {
                for (int dx = 0; dx < 2; ++dx) {
                    const int sx = std::min(w - 1, x * 2 + dx);
                    const int sy = std::min(h - 1, y * 2 + dy);
                    const uint8_t* p = at(src, sx, h - 1 - sy);
                    sum[0] += p[0] * p[3];
                    sum[1] += p[1] * p[3];
                    sum[2] += p[2] * p[3];
                    alpha += p[3];
                }
            }
            uint8_t* q = at(dst, x, nh - 1 - y);
            for (int c = 0; c < 3; ++c) q[c] = static_cast<uint8_t>(alpha ? (sum[c] + alpha / 2) / alpha : 0);
            q[3] = static_cast<uint8_t>((alpha + 2) / 4);
        }
    }
    SDL_FreeSurface(src);
    const int saved = IMG_SavePNG(dst, (out + ".tmp").c_str());
    SDL_FreeSurface(dst);
    if (saved != 0) return fail(IMG_GetError());
    if (std::rename((out + ".tmp").c_str(), out.c_str()) != 0) return fail("cannot write " + out);
    return 0;
}
