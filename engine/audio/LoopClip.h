#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

/// A looping clip's samples held as the file has them (16-bit, its own channels) rather than
/// in the device's format: a mono clip is a quarter of the float stereo chunk SDL_mixer would
/// hold (Valvebash's 8 s forest ambience: 0.7 MB in place of 2.8). The mixer plays it on a
/// channel of silence whose buffers Fill writes, sample for sample what the chunk would have
/// given (the same decoder, the same conversion to float).
class LoopClip {
public:
    /// Decodes an Ogg Vorbis file whole; false with the reason.
    bool Decode(const std::string& path, std::string& error);
    int Rate() const { return rate_; }
    int Channels() const { return channels_; }
    /// Sample frames in one pass of the loop.
    size_t Frames() const { return channels_ ? samples_.size() / static_cast<size_t>(channels_) : 0; }
    size_t Bytes() const { return samples_.size() * sizeof(int16_t); }

    /// Writes `frames` frames of `outChannels` channels (float, or signed 16-bit) from frame
    /// `at` on, round the loop's end to its start; `at` moves on. A mono clip sounds in every
    /// channel, a clip of as many channels as the output channel for channel.
    void Fill(size_t& at, void* out, size_t frames, int outChannels, bool floatOut) const;

private:
    std::vector<int16_t> samples_;  // interleaved
    int rate_ = 0;
    int channels_ = 0;
};

}  // namespace engine
