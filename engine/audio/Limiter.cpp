#include "engine/audio/Limiter.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
/// What is left of the reduction when the release time has passed.
constexpr float kReleaseRemainder = 0.01f;
/// A reduction this small is none: samples then pass bit for bit.
constexpr float kNone = 1e-6f;
/// A frame needing at least this share of the present reduction holds it.
constexpr float kHoldShare = 0.9f;
}  // namespace

Limiter::Limiter(int sampleRate, int channels) {
    Configure(sampleRate, channels);
    SetCeilingDb(kDefaultCeilingDb);
}

void Limiter::Configure(int sampleRate, int channels) {
    sampleRate_ = std::max(sampleRate, 1);
    channels_ = std::max(channels, 1);
}

void Limiter::SetCeilingDb(float dbfs) {
    const float db = std::isnan(dbfs) ? kDefaultCeilingDb : std::clamp(dbfs, -40.0f, 0.0f);
    ceiling_.store(std::pow(10.0f, db / 20.0f), std::memory_order_relaxed);
}

float Limiter::CeilingDb() const { return 20.0f * std::log10(Ceiling()); }

void Limiter::SetReleaseSeconds(float seconds) {
    const float s = std::isnan(seconds) ? kDefaultReleaseSeconds : std::clamp(seconds, 0.001f, 2.0f);
    release_.store(s, std::memory_order_relaxed);
}

float Limiter::ReleaseFactor() const {
    const double frames = static_cast<double>(ReleaseSeconds()) * sampleRate_;
    return static_cast<float>(std::pow(static_cast<double>(kReleaseRemainder), 1.0 / frames));
}

void Limiter::Reset() {
    reduction_ = 0.0f;
    hold_ = 0;
    shownGain_.store(1.0f, std::memory_order_relaxed);
}

template <typename Sample, typename Read, typename Write>
void Limiter::Run(Sample* samples, size_t frames, Read read, Write write) {
    const float ceiling = Ceiling();
    const float release = ReleaseFactor();
    const int holdFrames = static_cast<int>(kHoldSeconds * static_cast<float>(sampleRate_));
    const size_t channels = static_cast<size_t>(channels_);
    // The reduction (1 - gain) is what is kept: near a gain of 1 a float reduction still
    // shrinks smoothly where a float gain would stick a step short of 1.
    float reduction = reduction_;
    int hold = hold_;
    for (size_t f = 0; f < frames; ++f) {
        Sample* frame = samples + f * channels;
        float peak = 0.0f;
        for (size_t c = 0; c < channels; ++c) peak = std::max(peak, std::fabs(read(frame[c])));
        const float needed = peak > ceiling ? 1.0f - ceiling / peak : 0.0f;
        if (needed > reduction) {
            // Attack: a frame that would pass the ceiling lowers the gain at once.
            reduction = needed;
            hold = holdFrames;
        } else if (needed > reduction * kHoldShare) {
            // Another peak about as loud: the gain stays, rather than wobble between peaks.
            hold = holdFrames;
        } else if (hold > 0) {
            --hold;
        } else if (reduction > 0.0f) {
            // Release: the reduction shrinks by the same factor every frame.
            reduction *= release;
            if (reduction < kNone) reduction = 0.0f;
        }
        if (reduction == 0.0f) continue;  // untouched
        const float gain = 1.0f - reduction;
        for (size_t c = 0; c < channels; ++c) frame[c] = write(std::clamp(read(frame[c]) * gain, -ceiling, ceiling));
    }
    reduction_ = reduction;
    hold_ = hold;
    shownGain_.store(1.0f - reduction, std::memory_order_relaxed);
}

void Limiter::Process(float* samples, size_t frames) {
    Run(samples, frames, [](float s) { return s; }, [](float s) { return s; });
}

void Limiter::Process(int16_t* samples, size_t frames) {
    Run(
        samples, frames, [](int16_t s) { return static_cast<float>(s) * (1.0f / 32768.0f); },
        // Towards zero, so a limited sample never rounds past the ceiling.
        [](float s) { return static_cast<int16_t>(std::clamp(s * 32768.0f, -32768.0f, 32767.0f)); });
}

}  // namespace engine
