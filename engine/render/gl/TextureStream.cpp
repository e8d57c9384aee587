/*
 * Gathers picture rows into one memory band per level and uploads a band to the GL texture when
 * its lowest row arrives. Begin must come first, since it makes the storage and sizes the bands
 * that Row fills. Both bind the texture to GL_TEXTURE_2D and leave it bound.
 */
#include "engine/render/gl/TextureStream.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstring>

namespace engine {

void TextureStream::Begin(int width, int height, int levels) {
    width_ = width;
    height_ = height;
    levels_ = std::max(1, levels);
    glBindTexture(GL_TEXTURE_2D, id_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // GL assumes a far longer level chain by default, and a mipmap filter would then find the
    // texture incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, levels_ - 1);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, levels_ > 1 ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR);
    int w = width;
    int h = height;
    bands_.resize(static_cast<size_t>(levels_));
    for (int level = 0; level < levels_; ++level) {
        glTexImage2D(GL_TEXTURE_2D, level, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        Band& b = bands_[static_cast<size_t>(level)];
        b.width = w;
        b.top = -1;
        b.data.resize(static_cast<size_t>(w) * 4 * static_cast<size_t>(std::min(h, kBand)));
        w = w > 1 ? w / 2 : 1;
        h = h > 1 ? h / 2 : 1;
    }
}

void TextureStream::Row(int level, int y, const uint8_t* rgba) {
    if (level < 0 || static_cast<size_t>(level) >= bands_.size()) return;
    Band& b = bands_[static_cast<size_t>(level)];
    const size_t row = static_cast<size_t>(b.width) * 4;
    if (b.top < 0) {
        // Rows come from the top down: this band ends kBand rows lower, or at the bottom.
        b.top = y;
        // At height 40 the first band covers rows 39 to 8; the next starts at 7 and stops at 0.
        b.bottom = std::max(0, y - kBand + 1);
    }
    if (y < b.bottom || y > b.top) return;
    std::memcpy(&b.data[row * static_cast<size_t>(y - b.bottom)], rgba, row);
    if (y != b.bottom) return;
    glBindTexture(GL_TEXTURE_2D, id_);
    glTexSubImage2D(GL_TEXTURE_2D, level, 0, b.bottom, b.width, b.top - b.bottom + 1, GL_RGBA, GL_UNSIGNED_BYTE,
                    b.data.data());
    b.top = -1;
}

}  // namespace engine
