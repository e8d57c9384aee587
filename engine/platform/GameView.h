#pragma once

namespace engine {

/// A rectangle of pixels, measured from the bottom-left corner of what holds it.
struct ViewRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool Contains(float px, float py) const {
        return px >= static_cast<float>(x) && py >= static_cast<float>(y) && px < static_cast<float>(x + width) &&
               py < static_cast<float>(y + height);
    }
    bool operator==(const ViewRect&) const = default;
};

/// The game's portrait frame: the largest 9:16 rectangle centred in a window (or an
/// offscreen image); what lies outside it are the black letterbox bars.
class GameView {
public:
    static constexpr int kAspectWidth = 9;
    static constexpr int kAspectHeight = 16;
    /// The letterboxed view inside a drawable of width x height pixels (at least 1x1).
    static ViewRect Letterbox(int width, int height);
};

}  // namespace engine
