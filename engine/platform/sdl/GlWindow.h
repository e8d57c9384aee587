#pragma once
#include <string>

#include "engine/platform/GameView.h"

struct SDL_Window;

namespace engine {

/// How to open a window with an OpenGL ES 3.0 context.
struct WindowOptions {
    /// Size in screen points (pixels on a screen without scaling).
    int width = 540;
    int height = 960;
    /// False: a hidden window for offscreen drawing (screenshots of headless runs).
    bool visible = true;
    /// A visible window's present waits for the display's refresh.
    bool vsync = true;
    /// Prefer SDL's offscreen video driver when none is chosen (no display needed).
    bool preferOffscreenDriver = false;
    std::string title = "Tarvelo";
};

/// An SDL window with an OpenGL ES 3.0 context (vsync on when visible, unless asked off). The renderer
/// draws into the most recently opened one; the platform owns the visible window, the
/// renderer opens a hidden one on demand for screenshots of headless runs.
class GlWindow {
public:
    GlWindow() = default;
    ~GlWindow();
    GlWindow(const GlWindow&) = delete;
    GlWindow& operator=(const GlWindow&) = delete;

    /// Starts SDL's video (once: it stays up until the process ends), opens the window and
    /// its context; false with a reason.
    bool Open(const WindowOptions& options, std::string& error);
    /// Destroys the context and the window (the renderer has released its GL objects first).
    void Close();
    bool IsOpen() const { return window_ != nullptr; }

    /// The window the renderer draws into, or nullptr.
    static GlWindow* Current() { return current_; }

    SDL_Window* Handle() const { return window_; }
    bool Visible() const { return visible_; }
    /// The window's size in points (mouse coordinates).
    void WindowSize(int& width, int& height) const;
    /// The drawable's size in pixels (larger than the points on a high-DPI screen).
    void DrawableSize(int& width, int& height) const;
    /// The letterboxed game view in drawable pixels.
    ViewRect View() const;
    void MakeCurrent() const;
    /// Shows the frame drawn into the default framebuffer (waits for vsync when visible).
    void Present() const;
    void SetFullscreen(bool on);
    bool Fullscreen() const { return fullscreen_; }

private:
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool visible_ = true;
    bool fullscreen_ = false;
    GlWindow* previous_ = nullptr;
    static GlWindow* current_;
};

}  // namespace engine
