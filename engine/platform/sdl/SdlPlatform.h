#pragma once
#include <string>

#include "engine/platform/Platform.h"
#include "engine/platform/sdl/GlWindow.h"
#include "engine/platform/sdl/SdlEventTranslator.h"

namespace engine {

/// The desktop (and mobile) window backend: a resizable, high-DPI portrait window with
/// an OpenGL ES 3.0 context, letterboxed at 9:16. Each frame it turns SDL's events into
/// input; F11 toggles fullscreen and M mutes; Escape is a key like any other, which the
/// engine hands to the scene's pause target (or quits on). Losing focus asks the pause target
/// to hold the game (a minigame opens its pause menu) or else holds the time itself, and
/// pauses the sound.
class SdlPlatform : public Platform {
public:
    SdlPlatform() = default;
    ~SdlPlatform() override;

    bool Open(const EngineConfig& config, std::string& error) override;
    /// Called at the start of every frame: the window's events become the frame's input.
    void Feed(int64_t frame) override;
    bool QuitRequested() const override { return quit_; }

    GlWindow& Window() { return window_; }
    /// True while the game is held because the window lost focus.
    bool FocusPaused() const { return focusPaused_; }

private:
    void UpdateSizes();
    void Handle(const WindowRequests& r);
    void LoseFocus();
    void RegainFocus();

    GlWindow window_;
    SdlEventTranslator translator_;
    bool quit_ = false;
    bool focusPaused_ = false;
    bool heldByGame_ = false;  // a pause target took the focus loss: the time scale is its own
    float scaleBeforeFocusLoss_ = 1.0f;
};

}  // namespace engine
