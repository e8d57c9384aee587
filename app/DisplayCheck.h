#pragma once
#include <string_view>

/// Whether a window run got a display a player can see. SDL falls back to drivers that show
/// nothing (offscreen, dummy) when no display is reachable; such a run would play unseen
/// for ever, so the runner stops unless SDL_VIDEODRIVER asked for that driver by name
/// (tests and screenshots do).
struct DisplayCheck {
    /// The message a run without a display exits with.
    static constexpr const char* kNoDisplay = "no display: set DISPLAY, or use --headless";
    /// True when `picked` (SDL_GetCurrentVideoDriver()) shows nothing and `asked` (the
    /// SDL_VIDEODRIVER variable: empty, one name or a comma-separated list) did not name it.
    static bool NoRealDisplay(std::string_view picked, std::string_view asked);
};
