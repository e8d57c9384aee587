#pragma once
#include <atomic>
#include <string>
#include <string_view>

namespace engine {

/// The game's sprites: names are paths under assets/art without ".svg"; the build turns
/// each into a PNG under the generated folder. Answers whether a sprite exists and its
/// size without decoding it (headless runs need sizes and bounds, not pixels).
class SpriteCatalog {
public:
    /// World art is drawn at 200 pixels per world unit.
    static constexpr float kPixelsPerUnit = 200.0f;

    /// The generated PNG of a sprite name: the 2x picture, whose size is the sprite's size
    /// everywhere (bounds, interface tiling), whatever set is drawn.
    static std::string PngPath(std::string_view name);
    /// The picture the renderer uploads: the 1x one (half the size, made by the build) when
    /// the 1x set is in use and it exists, else the 2x one.
    static std::string TexturePath(std::string_view name);
    /// The art set drawn, 1 or 2 (2 until the renderer chooses at start-up: see
    /// DensityForView).
    /// Read by the image loader's threads too: a picture they decoded for the other set is
    /// decoded again when taken (ImageLoader::Take compares paths).
    static void SetDensity(int density) { density_.store(density == 1 ? 1 : 2, std::memory_order_relaxed); }
    static int Density() { return density_.load(std::memory_order_relaxed); }
    /// The set a game view of this height in pixels calls for: 1x up to 1.5 times the 960
    /// of the reference 540x960 (1440 pixels), 2x above.
    static int DensityForView(int viewHeight) { return viewHeight > 1440 ? 2 : 1; }
    /// False for names that could leave the art folder ("..", absolute paths, backslashes).
    static bool IsSafeName(std::string_view name);
    /// True when the name is safe and its PNG exists.
    static bool Exists(std::string_view name);
    /// The PNG's size in pixels (read from its header once and cached); false when it is
    /// missing or not a PNG.
    static bool PixelSize(std::string_view name, int& width, int& height);
    /// Why a name is refused ("" when it is fine): for load errors and logs.
    static std::string Problem(std::string_view name);
    /// Forgets cached sizes (tests that write PNGs).
    static void ClearCache();

    /// Called with each sprite name that scene data names and that exists (the renderer
    /// starts decoding its picture); nullptr to stop.
    using CheckedHook = void (*)(std::string_view name);
    static void SetCheckedHook(CheckedHook hook) { hook_ = hook; }
    /// Scene data named this existing sprite (called by the sprite field reader).
    static void NoteChecked(std::string_view name) {
        if (hook_) hook_(name);
    }

private:
    static inline CheckedHook hook_ = nullptr;
    static inline std::atomic<int> density_{2};
};

}  // namespace engine
