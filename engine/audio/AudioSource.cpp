/*
 * Plays sound for a scene object through the current AudioSystem, keeping only voice handles
 * itself. main_ holds the voice of the source's own clip, oneShots_ a fixed set of overlapping
 * extra sounds, and delayed_ tells that a start is scheduled. Play, PlayDelayed and Stop keep that
 * flag in step with the system's schedule. Without a current AudioSystem, nothing is started or
 * stopped.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Object.h"
#include "engine/data/Log.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(AudioSource, "AudioSource");

namespace {
void CheckSource(const AudioSource& s, ValidationReport& r) {
    // Written as a negated range so that NaN, which fails both comparisons, is refused too.
    if (!(s.volume >= 0.0f && s.volume <= 1.0f)) r.Fail("volume", "must be within 0 to 1");
}
}  // namespace

void AudioSource::Describe(TypeBuilder<AudioSource>& b) {
    b.Field("clip", &AudioSource::clip)
        .Field("loop", &AudioSource::loop)
        .Field("volume", &AudioSource::volume)
        .Field("playOnEnable", &AudioSource::playOnEnable)
        .Field("channel", &AudioSource::channel)
        .Operation("Play", &AudioSource::Play)
        .Operation("Stop", &AudioSource::Stop)
        .Operation("PlayDelayed", &AudioSource::PlayDelayed)
        .Operation("PlayOneShot", &AudioSource::PlayOneShotByName)
        .Validate(&CheckSource);
}

const std::string& AudioSource::TraceName() const { return channel.empty() ? GetObject().Name() : channel; }

void AudioSource::PlayOneShot(const AudioClip* oneShot, float volumeScale) {
    AudioSystem* audio = AudioSystem::Current();
    if (!oneShot || !audio) return;
    // Reuse a slot whose sound has ended; when all still sound, the oldest gives way.
    size_t slot = kMaxOneShots;
    for (size_t i = 0; i < kMaxOneShots; ++i) {
        if (!audio->IsPlaying(oneShots_[i])) {
            slot = i;
            break;
        }
    }
    if (slot == kMaxOneShots) {
        // nextSlot_ follows the slot filled last and wraps to 0 after the final one, so repeated
        // calls with every slot busy take turns.
        slot = nextSlot_;
        audio->StopVoice(oneShots_[slot]);
    }
    nextSlot_ = (slot + 1) % kMaxOneShots;
    const float scale = volumeScale > 0.0f ? volumeScale : 0.0f;
    // Kept apart from the volume so SetVolume can work out the product again: scale 0.8 at volume
    // 0.5 plays at 0.4, and at 0.8 once the volume is 1.
    oneShotScale_[slot] = scale;
    oneShots_[slot] = audio->StartVoice(*oneShot, volume * scale, false, TraceName());
}

void AudioSource::PlayOneShotByName(std::string name) {
    std::string error;
    const AudioClip* c = AudioClip::Find(name, error);
    if (!c) {
        Log::Error(GetObject().Path() + " AudioSource.PlayOneShot: " + error);
        return;
    }
    PlayOneShot(c);
}

void AudioSource::Play() {
    AudioSystem* audio = AudioSystem::Current();
    if (!audio) return;
    // A direct start replaces a pending delayed one; otherwise the clip would start over when the
    // delay ran out.
    if (delayed_) {
        audio->Unschedule(*this);
        delayed_ = false;
    }
    audio->StopVoice(main_);
    // Cleared first so that a source with no clip is left without an old handle.
    main_ = 0;
    if (clip) main_ = audio->StartVoice(*clip, volume, loop, TraceName());
}

void AudioSource::PlayDelayed(float seconds) {
    AudioSystem* audio = AudioSystem::Current();
    if (!audio) return;
    // Zero, negative and NaN delays all start at once. A real delay leaves the current main voice
    // sounding until the delayed start replaces it.
    if (!(seconds > 0.0f)) {
        Play();
        return;
    }
    audio->Schedule(*this, seconds);
    delayed_ = true;
}

void AudioSource::StartDelayed() {
    // Cleared before Play, which would otherwise unschedule a start that is already being carried
    // out.
    delayed_ = false;
    Play();
}

void AudioSource::Stop() {
    AudioSystem* audio = AudioSystem::Current();
    if (!audio) return;
    if (delayed_) {
        audio->Unschedule(*this);
        delayed_ = false;
    }
    audio->StopVoice(main_);
    main_ = 0;
    for (uint32_t& v : oneShots_) {
        audio->StopVoice(v);
        v = 0;
    }
}

bool AudioSource::IsPlaying() const {
    const AudioSystem* audio = AudioSystem::Current();
    if (!audio) return false;
    // A source waiting for its delayed start counts as playing, though nothing sounds yet.
    if (delayed_ || audio->IsPlaying(main_)) return true;
    for (uint32_t v : oneShots_) {
        if (audio->IsPlaying(v)) return true;
    }
    return false;
}

void AudioSource::SetVolume(float v) {
    // Clamps to 0 to 1, with NaN becoming 0. The value is stored even without an audio system, so
    // later starts use it.
    volume = v > 0.0f ? (v < 1.0f ? v : 1.0f) : 0.0f;
    AudioSystem* audio = AudioSystem::Current();
    if (!audio) return;
    audio->SetVoiceVolume(main_, volume);
    for (size_t i = 0; i < kMaxOneShots; ++i) audio->SetVoiceVolume(oneShots_[i], volume * oneShotScale_[i]);
}

void AudioSource::OnEnable() {
    if (playOnEnable) Play();
}

void AudioSource::OnDisable() { Stop(); }

// Stop also withdraws a scheduled start, which was registered with a reference to this object and
// must not outlive it.
void AudioSource::OnDestroy() { Stop(); }

}  // namespace engine
