#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/audio/Limiter.h"
#include "engine/audio/LoopClip.h"
#include "engine/audio/Mixer.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace engine {

/// The device mixer (SDL_mixer). Short clips are chunks: loaded whole on first play and kept,
/// one mixer channel per voice (more are allocated when all are busy), loops as looping chunks.
/// Looping clips of an Ogg file at the device's rate are held as the file's 16-bit samples
/// (a quarter of the float stereo chunk for a mono ambience) and written into a channel of
/// silence as it plays (LoopClip), the same samples the chunk would give.
/// Long clips (music) stream from their file through SDL_mixer's single music stream: opened
/// when they start and closed when they end, so a piece of minutes never sits decoded in
/// memory. One stream sounds at a time; starting another ends the one before.
/// The device is opened in float samples, so voices sum past full scale without clipping;
/// the limiter then brings the mixed buffer under its ceiling before the sound card gets it.
class SdlMixer : public Mixer {
public:
    /// Clips longer than this many seconds stream; shorter ones are chunks.
    static constexpr double kStreamAbove = 20.0;
    /// True when the clip plays as a stream rather than a chunk.
    static bool Streams(const AudioClip& clip);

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
    /// Closes a stream that has played to its end.
    void Advance(double) override;
    /// The limiter on the mixed output (settings may change while it plays).
    Limiter& OutputLimiter() { return limiter_; }

    /// SDL_mixer's post-mix step, on the audio thread: `bytes` of the mixed buffer of the
    /// mixer `self`, in the device's format, limited in place.
    static void PostMix(void* self, uint8_t* stream, int bytes);
    uint64_t SamplesPlayed() const override { return samplesPlayed_.load(std::memory_order_relaxed); }
    int SampleRate() const override { return rate_; }

private:
    struct Channel {
        uint32_t voice = 0;
        float volume = 1.0f;
    };
    struct Stream {
        uint32_t voice = 0;
        float volume = 1.0f;
        Mix_Music* music = nullptr;
    };
    /// What a looping voice on a channel plays from, and where it is.
    struct LoopVoice {
        const LoopClip* clip = nullptr;
        size_t at = 0;
        int outChannels = 2;
        bool floatOut = true;
    };
    uint32_t NextVoice();
    Mix_Chunk* Chunk(const AudioClip& clip);
    /// The clip's samples for a loop, decoded on first play; nullptr when it plays as a chunk.
    const LoopClip* Loop(const AudioClip& clip);
    /// A free channel (more are made when all are busy), or -1.
    int FreeChannel();
    /// SDL_mixer's effect on a looping voice's channel: writes its samples over the silence.
    static void FillLoop(int channel, void* stream, int bytes, void* voice);
    int ChannelOf(uint32_t voice) const;
    void Apply(int channel);
    uint32_t StartStream(const AudioClip& clip, float volume, bool loop);
    void ApplyStream();
    void EndStream();
    /// Counts what the device took; CountPlayed runs on SDL_mixer's audio thread after each mix.
    void StartCounting();
    static void CountPlayed(int channel, void* stream, int bytes, void* mixer);

    bool open_ = false;
    /// The device's samples: float, or signed 16-bit when not.
    bool floatOutput_ = false;
    Limiter limiter_;
    bool ownsSubsystem_ = false;
    float master_ = 1.0f;
    uint32_t next_ = 1;
    std::vector<Channel> channels_;
    std::unordered_map<const AudioClip*, Mix_Chunk*> chunks_;
    std::unordered_map<const AudioClip*, std::unique_ptr<LoopClip>> loops_;  // nullptr: plays as a chunk
    std::vector<uint8_t> silence_;  // the looping voices' channel plays this, looped
    Mix_Chunk* silenceChunk_ = nullptr;
    std::unique_ptr<LoopVoice[]> loopVoices_;  // one for each channel there may be
    Stream stream_;
    std::unordered_set<const AudioClip*> unplayable_;  // streams that failed to open, not retried
    int rate_ = 0;
    int bytesPerFrame_ = 0;  // one sample frame: every channel's sample
    std::atomic<uint64_t> samplesPlayed_{0};
};

}  // namespace engine
