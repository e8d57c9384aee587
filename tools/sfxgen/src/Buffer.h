#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <vector>

namespace sfxgen {

/// Every clip is rendered and written at this rate, in frames per second.
inline constexpr int kSampleRate = 44100;

/// Frames in a duration, rounded to the nearest frame (negative durations give 0).
std::size_t framesFor(double seconds);

/// A block of float samples, mono or stereo, full scale at +-1. Writes that fall
/// outside the block are dropped (or wrapped, for loops), never out of bounds.
class Buffer {
public:
    Buffer() = default;
    Buffer(int channels, std::size_t frames);
    static Buffer ofSeconds(int channels, double seconds);

    int channels() const { return channels_; }
    std::size_t frames() const { return frames_; }
    double seconds() const;

    std::span<float> channel(int index);
    std::span<const float> channel(int index) const;

    /// Adds to one sample; ignored when the frame lies outside the buffer.
    void add(int channel, std::ptrdiff_t frame, float value);
    /// Adds to one sample, the frame taken modulo the length (for seamless loops).
    void addWrapped(int channel, std::ptrdiff_t frame, float value);

    /// The gains of the left and right side for a pan of -1 (left) .. +1 (right), by an
    /// equal-power law: the centre is -3 dB on each side.
    static std::array<float, 2> panGains(float pan);

    /// Mixes a mono source in at a frame offset. Into a stereo buffer the source is
    /// panned with panGains.
    void mixMono(const Buffer& source, std::ptrdiff_t at, float gain, float pan = 0.0f, bool wrap = false);
    /// Mixes a buffer of the same channel count (or mono into any) at a frame offset.
    void mix(const Buffer& source, std::ptrdiff_t at, float gain, bool wrap = false);

    float peak() const;
    void scale(float gain);
    /// Scales so that the peak sits at the given level in dBFS (a silent buffer stays silent).
    void normalise(double peakDb);
    /// Subtracts each channel's mean.
    void removeDcOffset();
    /// Linear fades at both ends, so a one-shot starts and stops without a click.
    void fadeEdges(double inSeconds, double outSeconds);

    /// Turns a buffer rendered longer than loopFrames into a seamless loop of loopFrames:
    /// the part past the end is crossfaded (equal power) into the start.
    void crossfadeLoop(std::size_t loopFrames);

private:
    int channels_ = 0;
    std::size_t frames_ = 0;
    std::vector<float> data_; // channel-major: channel c starts at c * frames_
};

} // namespace sfxgen
