#pragma once
#include <map>
#include <string>
#include <string_view>
#include <cstdint>
#include <vector>

#include "engine/render/gl/Texture.h"
#include "engine/render/gl/TextureStream.h"

namespace engine {

struct DecodedImage;

/// The sprites' textures, each loaded once with SDL_image the first time it is drawn,
/// and the built-in ones (white, transparent, the "missing" checker).
class TextureCache {
public:
    /// Makes the built-in textures; the GL context is current.
    void Init();
    /// Deletes every texture.
    void Release();

    /// A sprite's texture; a sprite that cannot be loaded is logged once and drawn as the checker.
    const Texture& Sprite(std::string_view name);
    /// Uploads pictures the image loader has finished (once a frame, window runs), until about
    /// `seconds` have gone; the rest wait for a later call.
    void UploadReady(double seconds);
    /// A sprite's texture with its smaller levels added (decoded again, at once), the first
    /// time it is drawn smaller than its size; returns the texture to draw with.
    const Texture& AddMipLevels(const Texture& texture);
    /// A sprite's texture from the 2x picture in place of the 1x one, the first time it is
    /// drawn larger than the 1x picture can show. Without `levels` the 2x picture is uploaded
    /// alone and gets its smaller levels if it is ever drawn smaller (AddMipLevels), as a 1x
    /// picture does; a shader's own textures, sampled at scales unknown, ask for them at once.
    /// The 1x texture's storage goes before the 2x picture is decoded.
    const Texture& Sharpen(const Texture& texture, bool levels = false);
    /// A sprite's texture that holds only its details (Texture::atlas) with the whole picture
    /// in their place, for a draw that samples all of it (blended, turned, a shader's own
    /// texture...): decoded again at once, and kept whole from then on. Any other texture as it is.
    const Texture& Whole(const Texture& texture);
    /// A sprite's 1x texture drawn at this many view pixels a texel, past its size but not yet
    /// enough for Sharpen: once it is seen growing, its 2x picture is decoded ahead on the image
    /// loader's threads, so that the frame that swaps it in does not decode it (a zoom).
    void NoteLarger(const Texture& texture, float pixelsPerTexel);
    /// Once a frame, before drawing: weighs how the noted textures grew over the last frame,
    /// and takes the rows of the 2x pictures decoded ahead that have come since.
    void BeginFrame();
    /// View pixels a 1x texel above which the 2x picture is drawn (RenderDevice::ForScale).
    static constexpr float kSharpenPixelsPerTexel = 1.41f;
    /// Pictures are noted from this scale up.
    static constexpr float kNoteLargerPixelsPerTexel = 0.7f;
    /// A picture growing past this scale (past the 1.07-1.1 interface pop-ins overshoot to), and
    /// about to pass kSharpenPixelsPerTexel within kAheadFrames, is zooming: its 2x picture is
    /// decoded ahead.
    static constexpr float kZoomPixelsPerTexel = 1.12f;
    static constexpr float kAheadFrames = 10.0f;
    /// Level 0 of an uploaded picture without levels, read back from its texture (the bytes
    /// that were uploaded); false when the driver cannot. Levels are made from it rather than
    /// from the file decoded again.
    static bool ReadBack(const Texture& texture, DecodedImage& out);
    const Texture& White() const { return white_; }
    const Texture& Transparent() const { return transparent_; }
    const Texture& Missing() const { return missing_; }
    size_t LoadedCount() const { return sprites_.size(); }
    /// Whether a sprite's texture is made (its picture need not be decoded again).
    bool Holds(std::string_view name) const { return sprites_.find(name) != sprites_.end(); }

    /// A scene was switched to: what is drawn from now on counts as used by it (the
    /// renderers look their textures up again, see RenderDevice::Generation).
    void SceneSwitched();
    /// After the new scene's first frame: deletes the sprites' textures that it did not draw
    /// and that no scene data named since the last sweep (the image loader's names, so a hidden
    /// panel of the new scene keeps its pictures); true when any went. Textures are looked up
    /// again afterwards (see RenderDevice::Generation).
    bool SweepUnused();
    /// At a switch, before the new scene's first frame: counts the sprites of these names as
    /// used by it (what live renderers and interface images show), then deletes the rest that
    /// no scene data named, leaving the names for SweepUnused after that frame. The old scene's
    /// pictures go before the new scene's are uploaded, rather than beside them. True when any went.
    bool SweepBeforeFirstFrame(const std::vector<std::string_view>& shown);

private:
    const Texture& Add(std::string_view name);
    const Texture& Redecode(const Texture& texture, bool sharpen, bool levels);
    /// Deletes the sprites' textures not used since the switch nor in `named_` (sorted).
    bool DropUnnamed();
    std::vector<std::string> ready_;
    static Texture Solid(const unsigned char* rgba, int w, int h);
    struct Slot {
        Texture texture;
        uint64_t used = 0;  // the scene epoch it was last looked up in
        bool sharp = false;  // holds the 2x picture
        bool whole = false;  // never held as its details alone (see Whole)
    };
    std::map<std::string, Slot, std::less<>> sprites_;
    std::vector<std::string> named_;
    struct Growing {
        unsigned id = 0;
        float now = 0.0f;   // the largest scale drawn at this frame (0: not drawn larger)
        float last = 0.0f;  // the same, the last frame it was
        float rate = 1.0f;  // how much larger that was than the frame before
        bool asked = false;  // its 2x picture is being decoded ahead
    };
    std::vector<Growing> growing_;
    /// The textures the 2x pictures decoded ahead go into as their rows come, a frame at a
    /// time (see ImageLoader::DrainSharpAhead), while the 1x textures still draw.
    struct Fill {
        TextureStream stream;
        bool counted = false;  // in Texture's totals since its storage was made
        /// What it holds, as a Texture (for the totals).
        Texture Made() const;
    };
    std::map<std::string, Fill, std::less<>> fills_;
    /// Counts a fill's storage once it is made.
    static void Count(Fill& fill);
    /// Textures replaced this frame by one of another name (a batch waiting to be drawn may
    /// hold theirs): deleted at the next frame's start.
    std::vector<Texture> retired_;
    void DropFill(std::string_view name);
    /// Stops weighing how a texture grows (it went, or holds its 2x picture now).
    void ForgetGrowing(unsigned id);
    uint64_t epoch_ = 0;
    Texture white_;
    Texture transparent_;
    Texture missing_;
};

}  // namespace engine
