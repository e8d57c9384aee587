#pragma once

namespace engine {

/// What the window backend asks of the audio when the window loses focus or the player
/// presses M. The audio layer installs its handlers; with none installed the requests
/// only change the state read back here.
class AudioHook {
public:
    using PauseHandler = void (*)(bool paused);
    using MuteHandler = void (*)(bool muted);
    static void SetHandlers(PauseHandler pause, MuteHandler mute);

    /// The window lost (true) or regained (false) focus: pause or resume every sound.
    static void SetPaused(bool paused);
    /// M: silence everything, or bring it back.
    static void ToggleMute();
    /// The audio layer tells it the sound was muted or unmuted some other way (a sound button),
    /// so the next M turns it the other way from there; no handler is called.
    static void NoteMuted(bool muted) { muted_ = muted; }
    static bool Paused() { return paused_; }
    static bool Muted() { return muted_; }

private:
    static PauseHandler pause_;
    static MuteHandler mute_;
    static bool paused_;
    static bool muted_;
};

}  // namespace engine
