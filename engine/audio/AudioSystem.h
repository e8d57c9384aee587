#pragma once
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/audio/Mixer.h"
#include "engine/core/System.h"
#include "engine/events/Event.h"

namespace engine {

class AudioClip;
class AudioSource;

/// Sound for the whole run. Picks its mixer when the engine starts: the silent mixer for
/// headless runs, the SDL_mixer device for window runs (falling back to silent, with a log
/// line, when the device cannot open). Holds the global volume, mute and pause; every
/// clip started goes to the trace as `sound <channel> <clip>`.
class AudioSystem : public System {
public:
    /// The running audio system, or nullptr (no engine).
    static AudioSystem* Current() { return current_; }

    void Start(const EngineConfig& config) override;
    /// Moves the mixer's clock on by the frame and starts delayed plays that are due.
    void AfterInput() override;
    void Stop() override;

    /// Global volume 0..1 and mute; they apply to the running system and to later ones.
    static void SetVolume(float volume);
    static float Volume() { return volume_; }
    /// Mutes or unmutes every sound; the M key toggles from the state set here.
    static void SetMuted(bool muted);
    static bool Muted() { return muted_; }
    /// Raised with the new state when the mute changes (a button, the M key), not when it is
    /// set to what it was.
    static Event<bool> onMuted;
    /// Holds every sound (focus loss) or lets them go on; delayed plays wait too.
    static void PauseAll();
    static void ResumeAll();
    static bool Paused() { return paused_; }

    /// The mixer in use ("silent", "sdl").
    const char* MixerName() const { return mixer_ ? mixer_->Name() : "none"; }
    /// The mixer in use, or nullptr before Start.
    const Mixer* GetMixer() const { return mixer_.get(); }
    /// Seconds of frame-loop time the mixer has run (held while paused).
    double Clock() const { return clock_; }

    // Used by AudioSource.
    /// Starts a clip and writes its trace line; 0 when the mixer cannot play it.
    uint32_t StartVoice(const AudioClip& clip, float volume, bool loop, std::string_view traceName);
    void StopVoice(uint32_t voice);
    bool IsPlaying(uint32_t voice) const;
    void SetVoiceVolume(uint32_t voice, float volume);
    /// A delayed play due at Clock() + seconds.
    void Schedule(AudioSource& source, double seconds);
    void Unschedule(AudioSource& source);

private:
    void ApplyMaster();
    struct Delayed {
        AudioSource* source = nullptr;
        double due = 0.0;
    };
    std::unique_ptr<Mixer> mixer_;
    std::vector<Delayed> delayed_;
    double clock_ = 0.0;
    double lastFrameTime_ = 0.0;
    static AudioSystem* current_;
    static float volume_;
    static bool muted_;
    static bool paused_;
};

}  // namespace engine
