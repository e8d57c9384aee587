#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/Mixer.h"

struct Mix_Chunk;

namespace engine {

/// The device mixer (SDL_mixer): one chunk loaded per clip on first play and kept,
/// one mixer channel per voice (more are allocated when all are busy), loops (music,
/// ambience) as looping chunks.
class SdlMixer : public Mixer {
public:
    SdlMixer();
    ~SdlMixer() override;
    SdlMixer(const SdlMixer&) = delete;
    SdlMixer& operator=(const SdlMixer&) = delete;

    /// Opens the audio device; false with the reason.
    bool Open(std::string& error);
    const char* Name() const override { return "sdl"; }
    uint32_t Start(const AudioClip& clip, float volume, bool loop) override;
    void Stop(uint32_t voice) override;
    void StopAll() override;
    bool IsPlaying(uint32_t voice) const override;
    void SetVolume(uint32_t voice, float volume) override;
    void SetMasterVolume(float volume) override;
    void SetPaused(bool paused) override;
    void Advance(double) override {}

private:
    struct Channel {
        uint32_t voice = 0;
        float volume = 1.0f;
    };
    Mix_Chunk* Chunk(const AudioClip& clip);
    int ChannelOf(uint32_t voice) const;
    void Apply(int channel);

    bool open_ = false;
    bool ownsSubsystem_ = false;
    float master_ = 1.0f;
    uint32_t next_ = 1;
    std::vector<Channel> channels_;
    std::unordered_map<const AudioClip*, Mix_Chunk*> chunks_;
};

}  // namespace engine
