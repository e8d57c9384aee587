#pragma once
#include <cstdint>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Registry.h"
#include "framework/sound/SoundEnum.h"
#include "framework/sound/SoundEnumAmbient.h"
#include "framework/sound/SoundEnumMusic.h"
#include "framework/sound/SoundEnumSFX.h"
#include "framework/sound/SoundEnumUI.h"
#include "framework/sound/SoundType.h"

namespace Kestro::Sound {

/// Plays every sound of the game on four channels (ambience, music, effects, interface); a sound is
/// named by an enumeration value, the index of its clip in that kind's list. One manager lives for
/// the whole run: the first one created survives every scene load and is `Instance`; a later one
/// destroys itself. A value beyond its clip list plays nothing and writes a log line.
class SoundManager : public engine::Component {
public:
    /// The live sound manager, or nullptr before the start-up scene made it.
    static SoundManager* Instance;

    /// Clips of each kind, in the order of their enumeration.
    std::vector<const engine::AudioClip*> ambient;
    std::vector<const engine::AudioClip*> music;
    std::vector<const engine::AudioClip*> sFX;
    std::vector<const engine::AudioClip*> uI;
    /// The channel of each kind; their settings (loop, volume) come from scene data.
    engine::Ref<engine::AudioSource> ambientSource;
    engine::Ref<engine::AudioSource> musicSource;
    engine::Ref<engine::AudioSource> sFXSource;
    engine::Ref<engine::AudioSource> uISource;

    /// Plays the sound once on its channel, the flat value mapped by the lengths of the lists.
    void OnPlayOneShoot(SoundEnum soundEnum);
    void OnPlayOneShootAmbient(SoundEnumAmbient soundEnum);
    /// Makes the clip the ambience channel's current clip and plays it (repeating when the channel loops).
    void OnPlayAmbient(SoundEnumAmbient soundEnum);
    void OnPlayOneShootMusic(SoundEnumMusic soundEnum);
    void OnPlayOneShootSFX(SoundEnumSFX soundEnum);
    void OnPlayOneShootUI(SoundEnumUI soundEnum);
    /// Stops the sound's channel, makes the clip its current clip and plays it.
    void OnPlayLoopShoot(SoundEnum soundEnum);
    /// Stops the whole channel of the sound's kind (one-shots included).
    void StopLoopShoot(SoundEnum soundEnum);
    /// Stops the channel of the kind; UI and any other value stop the interface channel.
    void StopLoopShoot(SoundType soundType);
    bool IsPlayingMusic() const;
    bool IsPlayingAmbient() const;
    bool IsPlayingSFX() const;
    bool IsPlayingUI() const;

    ~SoundManager() override;
    static void Describe(engine::TypeBuilder<SoundManager>& b);

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    /// A channel and a clip of the flat list; clip is nullptr (after a log line) when out of range.
    struct Mapped {
        engine::AudioSource* source = nullptr;
        const engine::AudioClip* clip = nullptr;
    };
    Mapped Map(SoundEnum soundEnum, bool needClip) const;
    /// The clip at index of a list, or nullptr with a log line naming the kind, the index and the
    /// value asked for (`type` and `value`: "SoundEnumSFX", Splash).
    template <typename E>
    const engine::AudioClip* ClipAt(const std::vector<const engine::AudioClip*>& list, int64_t index, const char* kind,
                                    const char* type, E value) const;
    engine::AudioSource* Channel(const engine::Ref<engine::AudioSource>& source, const char* kind) const;
    template <typename E>
    void PlayOnce(const engine::Ref<engine::AudioSource>& source, const std::vector<const engine::AudioClip*>& list,
                  const char* kind, const char* type, E value);
};

}  // namespace Kestro::Sound
