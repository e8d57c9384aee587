#pragma once
#include <cstdint>
#include <vector>

#include "engine/render/gl/DecodedImage.h"

namespace engine {

/// Writes a picture's streamed rows into a GL texture, a band at a time: Begin makes the
/// texture's levels empty (at once, so the driver makes room for all of them together), and
/// each band goes up once its rows have come. The rows may come over any number of calls and
/// frames (a picture decoded on another thread, see ImageLoader::DrainSharpAhead); the GL
/// context is current at each.
class TextureStream : public DecodedImage::Rows {
public:
    static constexpr int kBand = 32;
    explicit TextureStream(unsigned id) : id_(id) {}
    void Begin(int width, int height, int levels) override;
    void Row(int level, int y, const uint8_t* rgba) override;

    unsigned Id() const { return id_; }
    /// Whether Begin came, and what it said.
    bool Begun() const { return levels_ > 0; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    int Levels() const { return levels_; }

private:
    struct Band {
        int width = 0;
        int top = -1;
        int bottom = 0;
        std::vector<uint8_t> data;
    };
    unsigned id_;
    int width_ = 0;
    int height_ = 0;
    int levels_ = 0;
    std::vector<Band> bands_;
};

}  // namespace engine
