/*
 * Fits the largest centred 9:16 rectangle into a drawable, in whole pixels.
 */
#include "engine/platform/GameView.h"

#include <algorithm>

namespace engine {

ViewRect GameView::Letterbox(int width, int height) {
    // A drawable of zero size still yields a 1x1 view.
    width = std::max(1, width);
    height = std::max(1, height);
    ViewRect v;
    // Wider than 9:16: bars left and right; otherwise bars above and below.
    if (static_cast<long long>(width) * kAspectHeight > static_cast<long long>(height) * kAspectWidth) {
        v.height = height;
        // Adding half the divisor rounds to nearest. For 1920x1080 this is (9720 + 8) / 16 = 608,
        // leaving x = 656. The wide type keeps the products from overflowing.
        v.width = std::max(1, static_cast<int>((static_cast<long long>(height) * kAspectWidth + kAspectHeight / 2) /
                                               kAspectHeight));
    } else {
        v.width = width;
        v.height = std::max(1, static_cast<int>((static_cast<long long>(width) * kAspectHeight + kAspectWidth / 2) /
                                                kAspectWidth));
    }
    v.width = std::min(v.width, width);
    v.height = std::min(v.height, height);
    v.x = (width - v.width) / 2;
    v.y = (height - v.height) / 2;
    return v;
}

}  // namespace engine
