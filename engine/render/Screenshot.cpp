/*
 * Reads pixels back from OpenGL, turns them top row first and writes them as PNG. SaveWindow takes
 * the window's framebuffer as it stands, bars included, while Save reads an offscreen view through
 * Read and places it in a black image of the full size. A GL context must be current, and both
 * readers leave the framebuffer they read bound.
 */
#include "engine/render/Screenshot.h"

#include <SDL.h>
#include <SDL_image.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cstring>

#include "engine/render/gl/RenderTarget.h"

namespace engine {

void Screenshot::Read(const RenderTarget& target, std::vector<uint8_t>& rgba) {
    const int w = target.Width();
    const int h = target.Height();
    const size_t row = static_cast<size_t>(w) * 4;
    std::vector<uint8_t> bottomUp(row * static_cast<size_t>(h));
    glBindFramebuffer(GL_FRAMEBUFFER, target.Framebuffer());
    // Rows must lie exactly w * 4 bytes apart. An alignment of 8 would pad a row of 3 pixels from
    // 12 to 16 bytes and overrun the buffer.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    rgba.resize(bottomUp.size());
    for (int y = 0; y < h; ++y) {
        // OpenGL returns the bottom row first: with h = 3, output row 0 comes from row 2.
        std::memcpy(&rgba[row * static_cast<size_t>(y)], &bottomUp[row * static_cast<size_t>(h - 1 - y)], row);
    }
}

void Screenshot::ReadWindow(int width, int height, std::vector<uint8_t>& rgba) {
    const size_t row = static_cast<size_t>(width) * 4;
    std::vector<uint8_t> bottomUp(row * static_cast<size_t>(height));
    // Framebuffer 0 is the window's own. Read it after drawing and before the buffers are swapped,
    // since a swap may leave the back buffer undefined.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    rgba.resize(bottomUp.size());
    for (int y = 0; y < height; ++y) {
        std::memcpy(&rgba[row * static_cast<size_t>(y)], &bottomUp[row * static_cast<size_t>(height - 1 - y)], row);
    }
    for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;  // the frame is opaque
}

bool Screenshot::SaveWindow(const std::string& path, int width, int height, std::string& error) {
    std::vector<uint8_t> pixels;
    ReadWindow(width, height, pixels);
    // The surface borrows the vector's memory instead of copying it, so `pixels` must live until
    // the surface is freed.
    SDL_Surface* image = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), width, height, 32, width * 4,
                                                            SDL_PIXELFORMAT_RGBA32);
    if (!image) {
        error = std::string("cannot make the image: ") + SDL_GetError();
        return false;
    }
    const bool ok = IMG_SavePNG(image, path.c_str()) == 0;
    if (!ok) error = std::string("cannot write ") + path + ": " + IMG_GetError();
    SDL_FreeSurface(image);
    return ok;
}

bool Screenshot::Save(const std::string& path, const RenderTarget& view, const ViewRect& rect, int width, int height,
                      std::string& error) {
    std::vector<uint8_t> pixels;
    Read(view, pixels);
    SDL_Surface* image = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!image) {
        error = std::string("cannot make the image: ") + SDL_GetError();
        return false;
    }
    SDL_LockSurface(image);
    auto* dst = static_cast<uint8_t*>(image->pixels);
    for (int y = 0; y < height; ++y) {
        // SDL may pad the rows of a surface it allocates, so they are found by pitch, not by width
        // * 4.
        uint8_t* line = dst + static_cast<size_t>(y) * static_cast<size_t>(image->pitch);
        // The bars are opaque black.
        for (int x = 0; x < width; ++x) {
            line[x * 4 + 0] = 0;
            line[x * 4 + 1] = 0;
            line[x * 4 + 2] = 0;
            line[x * 4 + 3] = 255;
        }
    }
    // rect.y counts from the bottom: height 1000, y 100 and a view 700 high give top 200.
    const int top = height - rect.y - rect.height;  // the view's first row, counted from the top
    // Nothing is scaled. The smaller of the rectangle and the target bounds the copy, so a size
    // mismatch leaves black instead of reading past the pixels.
    const int rows = std::min(rect.height, view.Height());
    const int cols = std::min(rect.width, view.Width());
    for (int y = 0; y < rows; ++y) {
        const int dy = top + y;
        if (dy < 0 || dy >= height) continue;
        uint8_t* line = dst + static_cast<size_t>(dy) * static_cast<size_t>(image->pitch);
        const uint8_t* src = &pixels[static_cast<size_t>(y) * static_cast<size_t>(view.Width()) * 4];
        for (int x = 0; x < cols; ++x) {
            const int dx = rect.x + x;
            if (dx < 0 || dx >= width) continue;
            line[dx * 4 + 0] = src[x * 4 + 0];
            line[dx * 4 + 1] = src[x * 4 + 1];
            line[dx * 4 + 2] = src[x * 4 + 2];
            line[dx * 4 + 3] = 255;  // the frame is opaque whatever the passes left in alpha
        }
    }
    SDL_UnlockSurface(image);
    const bool ok = IMG_SavePNG(image, path.c_str()) == 0;
    // The error text is taken before the surface is freed, so no later SDL call can replace it.
    if (!ok) error = std::string("cannot write ") + path + ": " + IMG_GetError();
    SDL_FreeSurface(image);
    return ok;
}

}  // namespace engine
