#include "engine/platform/sdl/GlWindow.h"

#include <SDL.h>

#include <algorithm>
#include <string_view>
#include <cstdlib>

namespace engine {

GlWindow* GlWindow::current_ = nullptr;

GlWindow::~GlWindow() { Close(); }

bool GlWindow::Open(const WindowOptions& options, std::string& error) {
    Close();
    const bool videoWasUp = SDL_WasInit(SDL_INIT_VIDEO) != 0;
    const char* envDriver = std::getenv("SDL_VIDEODRIVER");
    const bool chooseOffscreen = options.preferOffscreenDriver && !videoWasUp && !(envDriver && *envDriver);
    if (chooseOffscreen) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    bool started = videoWasUp || SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    if (!started && chooseOffscreen && !videoWasUp) {
        // No offscreen driver in this SDL build: try the display's.
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);
        started = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    }
    if (chooseOffscreen) SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    if (!started) {
        error = std::string("SDL video: ") + SDL_GetError();
        return false;
    }

    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // The GL library is loaded once (after the attributes, which choose EGL or GLX) and kept:
    // SDL would unload it, and the driver, with the last GL window and load it again for
    // the next, and leak checkers could no longer name the driver's frames.
    static const bool glLibraryHeld = SDL_GL_LoadLibrary(nullptr) == 0;
    (void)glLibraryHeld;

    int width = std::max(1, options.width);
    int height = std::max(1, options.height);
    const char* driver = SDL_GetCurrentVideoDriver();
    const bool realDisplay = !driver || std::string_view(driver) != "offscreen";
    if (options.visible && realDisplay) {
        // A window taller than the screen is shrunk, keeping its shape. The offscreen
        // driver's display (1024x768) stands for no screen: its windows keep the size asked.
        SDL_Rect usable{};
        if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
            const float fit = std::min({1.0f, 0.95f * static_cast<float>(usable.w) / static_cast<float>(width),
                                        0.95f * static_cast<float>(usable.h) / static_cast<float>(height)});
            width = std::max(1, static_cast<int>(static_cast<float>(width) * fit));
            height = std::max(1, static_cast<int>(static_cast<float>(height) * fit));
        }
    }
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= options.visible ? (SDL_WINDOW_RESIZABLE | SDL_WINDOW_SHOWN) : SDL_WINDOW_HIDDEN;
    window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (!window_) {
        error = std::string("SDL window: ") + SDL_GetError();
        Close();
        return false;
    }
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        error = std::string("OpenGL ES 3.0 context: ") + SDL_GetError();
        Close();
        return false;
    }
    SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_));
    // Vsync keeps a visible window's presents to the display's refresh; hidden ones draw as
    // fast as they can. The game's speed is kept by the runner's pacing, not by this.
    SDL_GL_SetSwapInterval(options.visible && options.vsync ? 1 : 0);
    visible_ = options.visible;
    previous_ = current_;
    current_ = this;
    return true;
}

void GlWindow::Close() {
    if (current_ == this) current_ = previous_;
    previous_ = nullptr;
    if (context_) {
        SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
        context_ = nullptr;
    }
    if (window_) {
        SDL_DestroyWindow(window_);
        window_ = nullptr;
    }
    // SDL's video stays up until the process ends, for the same reason as the GL library.
    fullscreen_ = false;
}

void GlWindow::WindowSize(int& width, int& height) const {
    width = height = 0;
    if (window_) SDL_GetWindowSize(window_, &width, &height);
}

void GlWindow::DrawableSize(int& width, int& height) const {
    width = height = 0;
    if (window_) SDL_GL_GetDrawableSize(window_, &width, &height);
}

ViewRect GlWindow::View() const {
    int w = 0;
    int h = 0;
    DrawableSize(w, h);
    return GameView::Letterbox(w, h);
}

void GlWindow::MakeCurrent() const {
    if (window_ && context_) SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_));
}

void GlWindow::Present() const {
    if (window_) SDL_GL_SwapWindow(window_);
}

void GlWindow::SetFullscreen(bool on) {
    if (!window_ || on == fullscreen_) return;
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0) fullscreen_ = on;
}

}  // namespace engine
