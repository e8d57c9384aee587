#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>

namespace engine {

/// A peak limiter for the mixed output, run on every buffer the device plays (after the
/// mixer has summed all voices, before the buffer goes to the sound card). It looks at one
/// frame at a time (all channels of one sample instant), with no look-ahead: a frame that
/// would pass the ceiling lowers the gain at once to just reach it (instant attack); the gain
/// holds while peaks about as loud keep coming (so it does not wobble between the peaks of a
/// low note), and kHoldSeconds after the last of them it climbs back to 1 smoothly over the
/// release time. Below the ceiling, with the gain back at 1, samples pass untouched.
///
/// Processing allocates nothing and takes no lock: it is meant for SDL's audio thread. The
/// ceiling and the release may be changed from another thread (atomics); the sample rate and
/// channel count are set before the first buffer.
class Limiter {
public:
    /// The loudest sample let through, in dBFS (-1 dBFS = 0.891 of full scale).
    static constexpr float kDefaultCeilingDb = -1.0f;
    /// Seconds for the gain to climb back once it is released (the reduction left is 1% by then).
    static constexpr float kDefaultReleaseSeconds = 0.08f;
    /// Seconds the gain holds after the last loud peak: half a period of a 50 Hz note.
    static constexpr float kHoldSeconds = 0.01f;

    explicit Limiter(int sampleRate = 44100, int channels = 2);
    Limiter(const Limiter&) = delete;
    Limiter& operator=(const Limiter&) = delete;

    /// Frames a second and samples a frame of the buffers to come (call before the first one).
    void Configure(int sampleRate, int channels);
    int SampleRate() const { return sampleRate_; }
    int Channels() const { return channels_; }

    /// Clamped to -40..0 dBFS.
    void SetCeilingDb(float dbfs);
    float CeilingDb() const;
    /// The ceiling as a fraction of full scale.
    float Ceiling() const { return ceiling_.load(std::memory_order_relaxed); }
    /// Clamped to 1 ms..2 s.
    void SetReleaseSeconds(float seconds);
    float ReleaseSeconds() const { return release_.load(std::memory_order_relaxed); }

    /// Limits interleaved frames in place: float samples with full scale at 1, or signed
    /// 16-bit samples with full scale at 32768.
    void Process(float* samples, size_t frames);
    void Process(int16_t* samples, size_t frames);

    /// The gain on the last frame processed: 1 untouched, 0.5 a 6 dB reduction (readable from
    /// any thread).
    float Gain() const { return shownGain_.load(std::memory_order_relaxed); }
    /// Forgets any reduction under way (the device restarts).
    void Reset();

private:
    /// Per-frame factor by which the gain's reduction shrinks while releasing.
    float ReleaseFactor() const;
    template <typename Sample, typename Read, typename Write>
    void Run(Sample* samples, size_t frames, Read read, Write write);

    int sampleRate_ = 44100;
    int channels_ = 2;
    std::atomic<float> ceiling_{0.0f};
    std::atomic<float> release_{kDefaultReleaseSeconds};
    std::atomic<float> shownGain_{1.0f};
    // Audio thread only: 1 - gain, and frames left before the release begins.
    float reduction_ = 0.0f;
    int hold_ = 0;
};

}  // namespace engine
