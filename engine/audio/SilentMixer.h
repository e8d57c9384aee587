#pragma once
#include <cstdint>
#include <vector>

#include "engine/audio/Mixer.h"

namespace engine {

/// The headless mixer: plays nothing, but a voice reports playing for its clip's length
/// in the frame loop's time, so runs without a device behave like runs with one.
class SilentMixer : public Mixer {
public:
    SilentMixer();
    const char* Name() const override { return "silent"; }
    uint32_t Start(const AudioClip& clip, float volume, bool loop) override;
    void Stop(uint32_t voice) override;
    void StopAll() override;
    bool IsPlaying(uint32_t voice) const override;
    void SetVolume(uint32_t, float) override {}
    void SetMasterVolume(float) override {}
    void SetPaused(bool) override {}
    void Advance(double seconds) override { clock_ += seconds; }

private:
    struct Voice {
        uint32_t id = 0;
        double end = 0.0;
        bool loop = false;
    };
    std::vector<Voice> voices_;
    double clock_ = 0.0;
    uint32_t next_ = 1;
};

}  // namespace engine
