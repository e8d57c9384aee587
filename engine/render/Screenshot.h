#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/platform/GameView.h"

namespace engine {

class RenderTarget;

/// Frames saved as PNG (--screenshot): the game view read back from its offscreen image
/// and placed in black letterbox bars at the drawable's size.
class Screenshot {
public:
    /// Reads a target's pixels into RGBA bytes, top row first.
    static void Read(const RenderTarget& target, std::vector<uint8_t>& rgba);
    /// Reads the window's framebuffer (width x height, the bars included), top row first.
    static void ReadWindow(int width, int height, std::vector<uint8_t>& rgba);
    /// Writes the window's framebuffer as a PNG; false with the reason.
    static bool SaveWindow(const std::string& path, int width, int height, std::string& error);
    /// Writes the frame (the view inside a width x height image) as a PNG; false with the reason.
    static bool Save(const std::string& path, const RenderTarget& view, const ViewRect& rect, int width, int height,
                     std::string& error);
};

}  // namespace engine
