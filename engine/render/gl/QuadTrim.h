#pragma once
#include "engine/render/gl/AlphaCoverage.h"
#include "engine/render/gl/Vertex.h"

namespace engine {

/// A quad to cut to what its picture shows: the corners (bottom-left, bottom-right, top-left,
/// top-right, in the batch's space) and the picture's regions in texture coordinates for the
/// mip level sampled.
struct QuadTrimInput {
    const Vertex* quad = nullptr;
    /// Outside it every sample is transparent: pixels there leave the target as it was.
    UvRect visible;
    /// Inside it every sample is opaque (may be empty).
    UvRect solid;
    /// The solid part may be drawn without blending (alpha blending, a tint of alpha 255).
    bool splitSolid = false;
    /// View pixels per unit of the batch's space, across and up (for the smallest interior).
    float pixelsPerUnitX = 1.0f;
    float pixelsPerUnitY = 1.0f;
};

/// The quads that draw the same pixels: up to four blended strips and an opaque interior.
struct QuadPieces {
    static constexpr int kMax = 5;
    Vertex quads[kMax][4];
    /// The piece needs no blending.
    bool opaque[kMax] = {};
    /// 0 when nothing of the picture shows.
    int count = 0;
};

/// The smallest interior, in view pixels each way, worth its own draw without blending.
constexpr float kMinSolidPixels = 64.0f;

/// A quad's corners (as QuadTrimInput takes them) are axis-aligned in place and in texture, of
/// one colour and not flat: the quads TrimQuad and PlainRows::Cut cut.
bool AlignedOneColour(const Vertex* quad);

/// A quad as AlignedOneColour takes it whose picture lands texel for pixel on a view, each
/// pixel's centre on a texel's centre (either way along each axis): there a bilinear filter
/// returns the texel itself, as the nearest filter does at a fraction of its cost in software
/// GL. `matrix` takes the quad's space to clip space (column-major, not turned).
bool TexelPerPixel(const Vertex* quad, const float* matrix, int viewWidth, int viewHeight, int textureWidth,
                   int textureHeight);

/// Cuts an axis-aligned quad of one colour (as AlignedOneColour takes it) around a box in the
/// quad's own space: the pieces outside the box, up to four (none when it covers the quad, the
/// quad itself when it misses it), cut as TrimQuad cuts. False for any other quad.
bool CutAround(const Vertex* quad, float left, float bottom, float right, float top, QuadPieces& out);

/// Cuts an axis-aligned quad of one colour (positions and texture coordinates along its
/// edges, either direction) to its visible part, and splits off its solid interior when that
/// is allowed and at least kMinSolidPixels each way. Neighbouring pieces share their edges'
/// exact coordinates and the sides left uncut keep the quad's own, so every pixel drawn is
/// drawn once with the texture coordinates it had. False for any other quad (draw it as it is).
bool TrimQuad(const QuadTrimInput& in, QuadPieces& out);

}  // namespace engine
