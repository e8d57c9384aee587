#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/gl/AlphaCoverage.h"
#include "engine/render/gl/Vertex.h"

namespace engine {

/// A box in a batch's space (the view and a margin): what lies wholly outside is not drawn.
struct ClipBox {
    float left = -3.0e38f;
    float right = 3.0e38f;
    float bottom = -3.0e38f;
    float top = 3.0e38f;
};

/// An opaque picture that is mostly one colour along each row (a sky, a sea, a gradient
/// backdrop with a few things drawn on it), found as it is decoded. Software GL pays for
/// every texture sample; such a picture is drawn as untextured bands whose vertex colours
/// follow its rows, with only its other parts ("details") drawn from the texture over them.
///
/// The picture is cut into kBlock x kBlock texel blocks. A block is plain when every texel
/// in it, and in the one-texel ring around it, has its row's colour: a bilinear sample of
/// it then reads only row colours, a mix of two rows' colours at most. The row colours along
/// the picture's height are fitted by straight bands (knots at row centres), each within
/// kTolerance of a level at every row that has a plain block.
class PlainRows {
public:
    static constexpr int kBlock = 16;
    static constexpr float kTolerance = 0.75f;  // of one 8-bit level
    /// Less than this part of the picture plain: it is drawn as any other.
    static constexpr float kLeastPlain = 0.5f;

    /// A band's end: a row centre (texture v) and the row colour there (RGBA bytes).
    struct Knot {
        float v = 0.0f;
        uint32_t rgba = 0;
    };

    int Width() const { return width_; }
    int Height() const { return height_; }
    /// The knots, bottom first; below the first and above the last the colour stays.
    const std::vector<Knot>& Knots() const { return knots_; }
    /// The texel rectangles to draw from the texture (runs of blocks that are not plain
    /// along a row of blocks), bottom first.
    const std::vector<TexelRect>& Details() const { return details_; }
    /// Part of the picture's texels in plain blocks.
    float PlainShare() const { return plainShare_; }

    /// The details alone, packed into a smaller picture (the atlas), each with a ring of the
    /// picture's texels around it (clamped at its edges) for bilinear samples at its sides: a
    /// texture that holds the atlas in place of the picture draws the same through Cut.
    /// AtlasPlaces()[i] is where Details()[i]'s bottom-left texel lies in it.
    struct Place {
        int x = 0;
        int y = 0;
    };
    const std::vector<Place>& AtlasPlaces() const { return places_; }
    int AtlasWidth() const { return atlasWidth_; }
    int AtlasHeight() const { return atlasHeight_; }
    /// The atlas takes at most three quarters of the picture's room: worth holding in its place.
    bool Compact() const {
        return static_cast<size_t>(atlasWidth_) * static_cast<size_t>(atlasHeight_) * 4 <=
               static_cast<size_t>(width_) * static_cast<size_t>(height_) * 3;
    }
    /// Fills the atlas (AtlasWidth x AtlasHeight RGBA texels, bottom row first) from the
    /// picture's level 0 (Width x Height, bottom row first).
    void FillAtlas(const uint8_t* picture, std::vector<uint8_t>& atlas) const;

    /// Cuts a quad drawn with the picture (axis-aligned in place and texture, one colour: the
    /// corners bottom-left, bottom-right, top-left, top-right) into `bands` (untextured quads
    /// whose vertex colours are the row colours times the quad's colour) and `details` (quads
    /// of the quad's colour to draw from the texture over them), four vertices each, leaving
    /// out those wholly outside `box`. With `atlas` the details' texture coordinates are the
    /// atlas's. False for any other quad (draw it as it is).
    bool Cut(const Vertex* quad, const ClipBox& box, std::vector<Vertex>& bands, std::vector<Vertex>& details,
             bool atlas = false) const;

    /// Builds the description from a picture's level-0 rows, given in any order.
    class Builder {
    public:
        void Begin(int width, int height);
        /// Row `y` (up from the bottom) as RGBA bytes.
        void Row(int y, const uint8_t* rgba);
        /// The description; nullptr when the picture is not opaque, too small, or too little
        /// of it is plain (kLeastPlain).
        std::shared_ptr<const PlainRows> Finish();

    private:
        int width_ = 0;
        int height_ = 0;
        int columns_ = 0;  // blocks across
        bool opaque_ = true;
        std::vector<uint32_t> colour_;  // each row's colour
        std::vector<uint8_t> plain_;    // [row][block across]: the row has its colour over the block and its ring
    };

private:
    int width_ = 0;
    int height_ = 0;
    float plainShare_ = 0.0f;
    std::vector<Knot> knots_;
    std::vector<TexelRect> details_;
    std::vector<Place> places_;
    int atlasWidth_ = 1;
    int atlasHeight_ = 1;
};

}  // namespace engine
