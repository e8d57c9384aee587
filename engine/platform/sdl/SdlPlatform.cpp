#include "engine/platform/sdl/SdlPlatform.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include "engine/core/IEngine.h"
#include "engine/data/Log.h"
#include "engine/input/Input.h"
#include "engine/platform/AudioHook.h"
#include "engine/platform/PauseTarget.h"
#include "engine/time/Time.h"

namespace engine {

namespace {
std::unique_ptr<Platform> MakeSdlPlatform() { return std::make_unique<SdlPlatform>(); }
// Registers the backend when the engine library is linked in.
const bool kRegistered = (Platform::SetFactory(&MakeSdlPlatform), true);
}  // namespace

SdlPlatform::~SdlPlatform() { window_.Close(); }

bool SdlPlatform::Open(const EngineConfig& config, std::string& error) {
    (void)kRegistered;
    WindowOptions options;
    options.width = config.width;
    options.height = config.height;
    options.visible = true;
    options.vsync = config.vsync;
    if (!window_.Open(options, error)) return false;
    Log::Write(std::string("window: ") + SDL_GetCurrentVideoDriver() + ", " +
               reinterpret_cast<const char*>(glGetString(GL_VERSION)) + ", " +
               reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    UpdateSizes();
    return true;
}

void SdlPlatform::UpdateSizes() {
    int pw = 0;
    int ph = 0;
    int dw = 0;
    int dh = 0;
    window_.WindowSize(pw, ph);
    window_.DrawableSize(dw, dh);
    translator_.SetWindowSize(pw, ph, dw, dh);
    Input::SetScreenSize(translator_.View().width, translator_.View().height);
}

void SdlPlatform::Feed(int64_t frame) {
    (void)frame;
    UpdateSizes();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        WindowRequests r;
        translator_.Translate(e, r);
        Handle(r);
    }
}

void SdlPlatform::Handle(const WindowRequests& r) {
    if (r.resized) UpdateSizes();
    if (r.quit) quit_ = true;
    if (r.toggleFullscreen) {
        window_.SetFullscreen(!window_.Fullscreen());
        UpdateSizes();
    }
    if (r.toggleMute) AudioHook::ToggleMute();
    if (r.focusLost) LoseFocus();
    if (r.focusGained) RegainFocus();
}

void SdlPlatform::LoseFocus() {
    if (focusPaused_) return;
    focusPaused_ = true;
    // A minigame opens its pause menu, which stays open when the focus comes back; elsewhere the
    // platform holds the time itself and gives it back.
    heldByGame_ = IPauseTarget::AskActiveBackground();
    if (!heldByGame_) {
        scaleBeforeFocusLoss_ = Time::TimeScale();
        Time::SetTimeScale(0.0f);
    }
    AudioHook::SetPaused(true);
    translator_.CancelAll();
}

void SdlPlatform::RegainFocus() {
    if (!focusPaused_) return;
    focusPaused_ = false;
    // The game may have changed the scale meanwhile (its own pause); only undo ours.
    if (!heldByGame_ && Time::TimeScale() == 0.0f) Time::SetTimeScale(scaleBeforeFocusLoss_);
    heldByGame_ = false;
    AudioHook::SetPaused(false);
}

}  // namespace engine
