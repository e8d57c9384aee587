#pragma once
#include <cstdint>

namespace engine {

class AudioClip;

/// Where voices sound: the SDL_mixer device in window runs, a silent clock headless.
/// A voice is one clip playing; its number is never 0 and never reused.
class Mixer {
public:
    virtual ~Mixer() = default;
    /// For the log ("sdl", "silent").
    virtual const char* Name() const = 0;
    /// Starts a clip at a volume of 0..1 (the master volume applies on top); 0 when it cannot.
    virtual uint32_t Start(const AudioClip& clip, float volume, bool loop) = 0;
    virtual void Stop(uint32_t voice) = 0;
    virtual void StopAll() = 0;
    /// A looping voice plays until stopped; a one-shot voice for the clip's length.
    virtual bool IsPlaying(uint32_t voice) const = 0;
    virtual void SetVolume(uint32_t voice, float volume) = 0;
    /// Multiplies every voice's volume (0 mutes).
    virtual void SetMasterVolume(float volume) = 0;
    /// Holds every voice where it is (focus loss) or lets them go on.
    virtual void SetPaused(bool paused) = 0;
    /// The frame loop's time moves on by this many seconds (called once a frame, not while paused).
    virtual void Advance(double seconds) = 0;
    /// Sample frames (one per channel) the device has taken since it opened, silence included;
    /// 0 for a mixer without a device. With SampleRate, shows whether sound keeps up with play.
    virtual uint64_t SamplesPlayed() const { return 0; }
    /// The device's sample frames per second, 0 without a device.
    virtual int SampleRate() const { return 0; }
};

}  // namespace engine
