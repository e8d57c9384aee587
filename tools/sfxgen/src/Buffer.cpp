/*
 * Holds rendered audio as one flat float array, channel after channel, with the mixing and
 * finishing steps that clips go through. Sounds are summed in with mixMono or mix, cut off at the
 * edges or wrapped round for loops; scale, normalise, removeDcOffset and fadeEdges then rework the
 * samples in place. Mixing does not limit the sums, so they may pass full scale until normalise
 * brings the peak to its target. crossfadeLoop swaps in new, shorter storage, so spans taken
 * before it must not be used afterwards.
 */
#include "Buffer.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <numbers>

namespace sfxgen {

std::size_t framesFor(double seconds)
{
    // The negated comparison also catches NaN, which compares false and so gives 0. A duration of
    // 0.5 s gives 22050 frames.
    if (!(seconds > 0.0))
        return 0;
    return static_cast<std::size_t>(std::llround(seconds * kSampleRate));
}

Buffer::Buffer(int channels, std::size_t frames)
    : channels_(channels), frames_(frames), data_(static_cast<std::size_t>(channels) * frames, 0.0f)
{
    assert(channels == 1 || channels == 2);
}

Buffer Buffer::ofSeconds(int channels, double seconds) { return Buffer(channels, framesFor(seconds)); }

double Buffer::seconds() const { return static_cast<double>(frames_) / kSampleRate; }

std::span<float> Buffer::channel(int index)
{
    assert(index >= 0 && index < channels_);
    return {data_.data() + static_cast<std::size_t>(index) * frames_, frames_};
}

std::span<const float> Buffer::channel(int index) const
{
    assert(index >= 0 && index < channels_);
    return {data_.data() + static_cast<std::size_t>(index) * frames_, frames_};
}

void Buffer::add(int channel, std::ptrdiff_t frame, float value)
{
    if (channel < 0 || channel >= channels_ || frame < 0 || static_cast<std::size_t>(frame) >= frames_)
        return;
    data_[static_cast<std::size_t>(channel) * frames_ + static_cast<std::size_t>(frame)] += value;
}

void Buffer::addWrapped(int channel, std::ptrdiff_t frame, float value)
{
    if (frames_ == 0)
        return;
    const auto length = static_cast<std::ptrdiff_t>(frames_);
    // The remainder keeps the sign of frame: with 100 frames, -1 stays -1 and is then lifted to
    // 99.
    std::ptrdiff_t wrapped = frame % length;
    if (wrapped < 0)
        wrapped += length;
    add(channel, wrapped, value);
}

std::array<float, 2> Buffer::panGains(float pan)
{
    // Maps pan -1..1 onto 0..pi/2, so the squares of cosine and sine add up to 1; pan 0 gives
    // 0.707 on each side.
    const double angle = (std::clamp(pan, -1.0f, 1.0f) + 1.0) * std::numbers::pi / 4.0;
    return {static_cast<float>(std::cos(angle)), static_cast<float>(std::sin(angle))};
}

// Reads channel 0 of the source only, and a mono destination ignores pan.
void Buffer::mixMono(const Buffer& source, std::ptrdiff_t at, float gain, float pan, bool wrap)
{
    if (source.channels_ == 0 || frames_ == 0)
        return;
    const auto in = source.channel(0);
    float gains[2] = {gain, gain};
    if (channels_ == 2) {
        const std::array<float, 2> sides = panGains(pan);
        gains[0] = gain * sides[0];
        gains[1] = gain * sides[1];
    }
    const auto length = static_cast<std::ptrdiff_t>(frames_);
    for (int c = 0; c < channels_; ++c) {
        const auto out = channel(c);
        const float g = gains[c];
        if (wrap) {
            // In runs up to the end of the buffer, then on from its start.
            std::ptrdiff_t position = at % length;
            if (position < 0)
                position += length;
            // With length 10, at = -3 and 12 source frames, the first run fills frames 7 to 9 and
            // the second 0 to 8. A source longer than the buffer goes round again and adds to
            // itself.
            std::size_t i = 0;
            while (i < in.size()) {
                const std::size_t run =
                    std::min(in.size() - i, static_cast<std::size_t>(length - position));
                float* target = out.data() + position;
                const float* from = in.data() + i;
                for (std::size_t k = 0; k < run; ++k)
                    target[k] += from[k] * g;
                i += run;
                position = 0;
            }
        } else {
            // Only source frames that land inside the buffer are visited, so the loop needs no
            // bounds test. at = -3 starts at source frame 3; an offset past the end makes last
            // negative and nothing is mixed.
            const std::ptrdiff_t first = std::max<std::ptrdiff_t>(0, -at);
            const std::ptrdiff_t last = std::min<std::ptrdiff_t>(static_cast<std::ptrdiff_t>(in.size()), length - at);
            for (std::ptrdiff_t i = first; i < last; ++i)
                out[static_cast<std::size_t>(at + i)] += in[static_cast<std::size_t>(i)] * g;
        }
    }
}

void Buffer::mix(const Buffer& source, std::ptrdiff_t at, float gain, bool wrap)
{
    for (int c = 0; c < channels_; ++c) {
        const auto in = source.channel(source.channels_ == 1 ? 0 : std::min(c, source.channels_ - 1));
        for (std::size_t i = 0; i < in.size(); ++i) {
            const std::ptrdiff_t frame = at + static_cast<std::ptrdiff_t>(i);
            if (wrap)
                addWrapped(c, frame, in[i] * gain);
            else
                add(c, frame, in[i] * gain);
        }
    }
}

float Buffer::peak() const
{
    float result = 0.0f;
    for (float s : data_)
        result = std::max(result, std::abs(s));
    return result;
}

void Buffer::scale(float gain)
{
    for (float& s : data_)
        s *= gain;
}

void Buffer::normalise(double peakDb)
{
    const float current = peak();
    if (current <= 0.0f)
        return;
    // For a peak of 0.5 and a target of -3 dB this is 0.708 / 0.5, a gain of about 1.416.
    scale(static_cast<float>(std::pow(10.0, peakDb / 20.0) / current));
}

void Buffer::removeDcOffset()
{
    for (int c = 0; c < channels_; ++c) {
        auto samples = channel(c);
        if (samples.empty())
            continue;
        double sum = 0.0;
        for (float s : samples)
            sum += s;
        const auto mean = static_cast<float>(sum / static_cast<double>(samples.size()));
        for (float& s : samples)
            s -= mean;
    }
}

void Buffer::fadeEdges(double inSeconds, double outSeconds)
{
    // Both fades are clamped to the buffer's length, and where they overlap they multiply. A zero
    // duration skips its loop and with it the division by zero.
    const std::size_t fadeIn = std::min(framesFor(inSeconds), frames_);
    const std::size_t fadeOut = std::min(framesFor(outSeconds), frames_);
    for (int c = 0; c < channels_; ++c) {
        auto samples = channel(c);
        for (std::size_t i = 0; i < fadeIn; ++i)
            samples[i] *= static_cast<float>(i) / static_cast<float>(fadeIn);
        // Works backwards from the last sample, which becomes 0: a fade of 4 frames scales the end
        // by 0.75, 0.5, 0.25 and 0.
        for (std::size_t i = 0; i < fadeOut; ++i)
            samples[frames_ - 1 - i] *= static_cast<float>(i) / static_cast<float>(fadeOut);
    }
}

void Buffer::crossfadeLoop(std::size_t loopFrames)
{
    if (loopFrames == 0 || loopFrames >= frames_)
        return;
    // Limited by the frames past the loop and by the loop itself. With 10 frames and a loop of 8,
    // fade is 2: frame 0 becomes in[8], and frame 1 is 0.707 of in[1] plus 0.707 of in[9].
    const std::size_t fade = std::min(frames_ - loopFrames, loopFrames);
    Buffer looped(channels_, loopFrames);
    for (int c = 0; c < channels_; ++c) {
        const auto in = channel(c);
        auto out = looped.channel(c);
        std::copy(in.begin(), in.begin() + static_cast<std::ptrdiff_t>(loopFrames), out.begin());
        // The start fades in while the continuation past the end fades out, so the
        // last frame of the loop runs straight into frame 0 (which equals in[loopFrames]).
        for (std::size_t i = 0; i < fade; ++i) {
            const double x = static_cast<double>(i) / static_cast<double>(fade) * std::numbers::pi / 2.0;
            out[i] = static_cast<float>(in[i] * std::sin(x) + in[loopFrames + i] * std::cos(x));
        }
    }
    *this = std::move(looped);
}

} // namespace sfxgen
