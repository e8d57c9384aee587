#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Registry.h"

namespace engine {

/// A channel that plays sound clips: any number of one-shots overlapping, and one current
/// clip played with the source's own settings (loop, volume). Every clip started writes
/// `sound <channel> <clip>` to the trace (the source's object name when channel is empty).
/// Disabling or destroying the source stops it. Times are the frame loop's seconds, which
/// run on while the game's time scale is 0 (music plays through a pause).
class AudioSource : public Component {
public:
    /// The current clip, played by Play().
    const AudioClip* clip = nullptr;
    /// The current clip repeats until stopped.
    bool loop = false;
    /// 0..1, for the current clip and the one-shots.
    float volume = 1.0f;
    /// Play() whenever it is enabled.
    bool playOnEnable = false;
    /// The name in the trace ("music", "sfx"); the object's name when empty.
    std::string channel;

    /// Plays a clip once, over whatever is playing; a null clip does nothing.
    void PlayOneShot(const AudioClip* oneShot, float volumeScale = 1.0f);
    /// Plays the current clip from the start, replacing the current clip's sound (one-shots go on).
    void Play();
    /// Play() after this many seconds; a later Play, PlayDelayed or Stop replaces it.
    void PlayDelayed(float seconds);
    /// Stops everything it plays, one-shots included, and a pending delayed play.
    void Stop();
    /// True while the current clip or any one-shot sounds, or a delayed play is pending.
    bool IsPlaying() const;
    void SetVolume(float v);
    /// The name written to the trace.
    const std::string& TraceName() const;

    /// Called by the audio system when a delayed play is due.
    void StartDelayed();

    static void Describe(TypeBuilder<AudioSource>& b);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void PlayOneShotByName(std::string name);
    static constexpr size_t kMaxOneShots = 16;
    uint32_t main_ = 0;
    std::array<uint32_t, kMaxOneShots> oneShots_{};
    std::array<float, kMaxOneShots> oneShotScale_{};
    size_t nextSlot_ = 0;
    bool delayed_ = false;
};

}  // namespace engine
