/*
 * Passes pause and mute requests on to installed handlers and remembers the latest state of each.
 */
#include "engine/platform/AudioHook.h"

namespace engine {

AudioHook::PauseHandler AudioHook::pause_ = nullptr;
AudioHook::MuteHandler AudioHook::mute_ = nullptr;
bool AudioHook::paused_ = false;
bool AudioHook::muted_ = false;

void AudioHook::SetHandlers(PauseHandler pause, MuteHandler mute) {
    pause_ = pause;
    mute_ = mute;
}

void AudioHook::SetPaused(bool paused) {
    paused_ = paused;
    // The state is stored first, so a handler that reads it back sees the new value.
    if (pause_) pause_(paused);
}

void AudioHook::ToggleMute() {
    muted_ = !muted_;
    if (mute_) mute_(muted_);
}

}  // namespace engine
