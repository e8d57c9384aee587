#include "engine/audio/SilentMixer.h"

#include <algorithm>
#include <limits>

#include "engine/audio/AudioClip.h"

namespace engine {

namespace {
/// Frame times are sums of 1/60 s: a clip of 0.5 s ends at the 30th frame, not a rounding later.
constexpr double kTolerance = 1e-9;
}  // namespace

SilentMixer::SilentMixer() { voices_.reserve(64); }

uint32_t SilentMixer::Start(const AudioClip& clip, float, bool loop) {
    // Forget voices that have ended, so the list stays as long as what sounds at once.
    voices_.erase(std::remove_if(voices_.begin(), voices_.end(), [this](const Voice& v) { return !v.loop && clock_ >= v.end - kTolerance; }),
                  voices_.end());
    const uint32_t id = next_++;
    if (next_ == 0) next_ = 1;
    voices_.push_back({id, loop ? std::numeric_limits<double>::infinity() : clock_ + clip.Length(), loop});
    return id;
}

void SilentMixer::Stop(uint32_t voice) {
    voices_.erase(std::remove_if(voices_.begin(), voices_.end(), [voice](const Voice& v) { return v.id == voice; }),
                  voices_.end());
}

void SilentMixer::StopAll() { voices_.clear(); }

bool SilentMixer::IsPlaying(uint32_t voice) const {
    if (voice == 0) return false;
    for (const Voice& v : voices_) {
        if (v.id == voice) return v.loop || clock_ < v.end - kTolerance;
    }
    return false;
}

}  // namespace engine
