/*
 * Turns a sound request into a clip and a channel and plays it there, or writes a log line and
 * plays nothing. Requests come from the SelectSound events while the component is enabled, or as
 * direct calls. A per-kind value indexes its own clip list through PlayOnce; a flat SoundEnum
 * value first goes through Map, which derives kind and index from the list lengths. Both paths use
 * Channel and ClipAt, whose null results callers must test.
 */
#include "framework/sound/SoundManager.h"

#include <string>

#include "engine/core/World.h"
#include "engine/data/Log.h"
#include "framework/sound/SelectSound.h"

namespace Kestro::Sound {

ENGINE_REGISTER_COMPONENT(SoundManager, "Kestro.Sound.SoundManager");

// Set by the first manager in OnCreate and reset only by that same manager, in OnDestroy or the
// destructor.
SoundManager* SoundManager::Instance = nullptr;

namespace {
constexpr const char* kAmbient = "ambient";
constexpr const char* kMusic = "music";
constexpr const char* kSFX = "sFX";
constexpr const char* kUI = "uI";

/// "SoundEnumSFX.Splash" for a named value, "SoundEnumSFX 25" for another.
template <typename E>
std::string Asked(const char* type, E value) {
    const auto names = engine::EnumNames<E>::Names();
    const int64_t v = static_cast<int64_t>(value);
    // A number cast to the enumeration may have no name, so both ends are tested before v becomes
    // an index: for SoundEnumSFX, 19 has the last name and 20 is printed as a number.
    if (v >= 0 && v < static_cast<int64_t>(names.size())) return std::string(type) + "." + std::string(names[static_cast<size_t>(v)]);
    return std::string(type) + " " + std::to_string(v);
}
}  // namespace

void SoundManager::Describe(engine::TypeBuilder<SoundManager>& b) {
    b.Field("ambient", &SoundManager::ambient)
        .Field("music", &SoundManager::music)
        .Field("sFX", &SoundManager::sFX)
        .Field("uI", &SoundManager::uI)
        .Field("ambientSource", &SoundManager::ambientSource)
        .Required()
        .Field("musicSource", &SoundManager::musicSource)
        .Required()
        .Field("sFXSource", &SoundManager::sFXSource)
        .Required()
        .Field("uISource", &SoundManager::uISource)
        .Required()
        .Operation("OnPlayOneShoot", &SoundManager::OnPlayOneShoot)
        .Operation("OnPlayOneShootAmbient", &SoundManager::OnPlayOneShootAmbient)
        .Operation("OnPlayAmbient", &SoundManager::OnPlayAmbient)
        .Operation("OnPlayOneShootMusic", &SoundManager::OnPlayOneShootMusic)
        .Operation("OnPlayOneShootSFX", &SoundManager::OnPlayOneShootSFX)
        .Operation("OnPlayOneShootUI", &SoundManager::OnPlayOneShootUI)
        .Operation("OnPlayLoopShoot", &SoundManager::OnPlayLoopShoot)
        .Operation("StopLoopShoot", static_cast<void (SoundManager::*)(SoundEnum)>(&SoundManager::StopLoopShoot));
}

SoundManager::~SoundManager() {
    // Covers destruction without an earlier OnDestroy; the comparison keeps a duplicate from
    // clearing the pointer to the surviving manager.
    if (Instance == this) Instance = nullptr;
}

// --- Lifecycle --------------------------------------------------------------------------------

void SoundManager::OnCreate() {
    GetObject().KeepAcrossScenes();
    if (Instance == nullptr) {
        Instance = this;
    } else if (Instance != this) {
        // The object is only marked here and goes later, which is why OnEnable has to test
        // IsDestroyed.
        engine::World::Current().Destroy(&GetObject());
    }
}

void SoundManager::OnEnable() {
    // A duplicate on its way out never listens: a sound asked for now plays once, on Instance.
    if (GetObject().IsDestroyed()) return;
    SelectSound::onPlayOneShootAmbient.Subscribe(
        SelectSoundAmbientEvent::Bind<&SoundManager::OnPlayOneShootAmbient>(this));
    SelectSound::onPlayOneShootMusic.Subscribe(SelectSoundMusicEvent::Bind<&SoundManager::OnPlayOneShootMusic>(this));
    SelectSound::onPlayOneShootSFX.Subscribe(SelectSoundSFXEvent::Bind<&SoundManager::OnPlayOneShootSFX>(this));
    SelectSound::onPlayOneShootUI.Subscribe(SelectSoundUIEvent::Bind<&SoundManager::OnPlayOneShootUI>(this));
}

void SoundManager::OnDisable() {
    // The bindings repeat the methods and object given in OnEnable, so the same subscriptions are
    // removed.
    SelectSound::onPlayOneShootAmbient.Unsubscribe(
        SelectSoundAmbientEvent::Bind<&SoundManager::OnPlayOneShootAmbient>(this));
    SelectSound::onPlayOneShootMusic.Unsubscribe(
        SelectSoundMusicEvent::Bind<&SoundManager::OnPlayOneShootMusic>(this));
    SelectSound::onPlayOneShootSFX.Unsubscribe(SelectSoundSFXEvent::Bind<&SoundManager::OnPlayOneShootSFX>(this));
    SelectSound::onPlayOneShootUI.Unsubscribe(SelectSoundUIEvent::Bind<&SoundManager::OnPlayOneShootUI>(this));
}

void SoundManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

// --- Lookups ----------------------------------------------------------------------------------

template <typename E>
const engine::AudioClip* SoundManager::ClipAt(const std::vector<const engine::AudioClip*>& list, int64_t index,
                                              const char* kind, const char* type, E value) const {
    // The message is made only on a refusal: playing a sound allocates nothing here.
    if (index < 0 || index >= static_cast<int64_t>(list.size())) {
        // Example: with 12 clips in sFX, value 14 logs "SoundEnumSFX.TonoMarimba1 plays nothing:
        // no sFX clip at 14 (the list holds 12)".
        engine::Log::Write("SoundManager: " + Asked(type, value) + " plays nothing: no " + kind + " clip at " +
                           std::to_string(index) + " (the list holds " + std::to_string(list.size()) + ")");
        return nullptr;
    }
    const engine::AudioClip* clip = list[static_cast<size_t>(index)];
    // A slot can be empty although its index is valid; the null is still returned, so callers need
    // one test for both refusals.
    if (!clip) {
        engine::Log::Write("SoundManager: " + Asked(type, value) + " plays nothing: the " + kind + " clip at " +
                           std::to_string(index) + " is not set");
    }
    return clip;
}

engine::AudioSource* SoundManager::Channel(const engine::Ref<engine::AudioSource>& source, const char* kind) const {
    engine::AudioSource* s = source.get();
    if (!s) engine::Log::Write("SoundManager: the " + std::string(kind) + " channel is not set");
    return s;
}

// Example with lists of 3, 4, 20 and 14 clips: Splash is 17, not below 3 + 4 = 7 but below 27, so
// it becomes sFX index 17 - 3 - 4 = 10. The first three lists must hold 3, 4 and 20 entries, empty
// slots included, for each flat value to reach the kind it is listed under.
SoundManager::Mapped SoundManager::Map(SoundEnum soundEnum, bool needClip) const {
    const int64_t v = static_cast<int64_t>(soundEnum);
    const int64_t a = static_cast<int64_t>(ambient.size());
    const int64_t m = static_cast<int64_t>(music.size());
    const int64_t s = static_cast<int64_t>(sFX.size());
    // The ranges follow the lengths of the lists, not the enumerations.
    const std::vector<const engine::AudioClip*>* list = &uI;
    const engine::Ref<engine::AudioSource>* source = &uISource;
    const char* kind = kUI;
    // Interface is the fallback kind: with those lengths 41 gives 41 - 27 = 14, one past its last
    // clip, and ClipAt refuses it. A negative value takes the ambience branch below and is refused
    // there.
    int64_t index = v - a - m - s;
    if (v < a) {
        list = &ambient, source = &ambientSource, kind = kAmbient, index = v;
    } else if (v < a + m) {
        list = &music, source = &musicSource, kind = kMusic, index = v - a;
    } else if (v < a + m + s) {
        list = &sFX, source = &sFXSource, kind = kSFX, index = v - a - m;
    }
    Mapped out;
    out.source = Channel(*source, kind);
    // Without a channel the clip is not looked up, so a request logs one line at most, and a
    // non-null clip implies a non-null source. The play operations rely on that and test only the
    // clip.
    if (out.source && needClip) out.clip = ClipAt(*list, index, kind, "SoundEnum", soundEnum);
    return out;
}

template <typename E>
void SoundManager::PlayOnce(const engine::Ref<engine::AudioSource>& source,
                            const std::vector<const engine::AudioClip*>& list, const char* kind, const char* type,
                            E value) {
    engine::AudioSource* channel = Channel(source, kind);
    if (!channel) return;
    if (const engine::AudioClip* clip = ClipAt(list, static_cast<int64_t>(value), kind, type, value)) {
        channel->PlayOneShot(clip);
    }
}

// --- Operations -------------------------------------------------------------------------------

void SoundManager::OnPlayOneShoot(SoundEnum soundEnum) {
    const Mapped mapped = Map(soundEnum, true);
    if (mapped.clip) mapped.source->PlayOneShot(mapped.clip);
}

void SoundManager::OnPlayOneShootAmbient(SoundEnumAmbient soundEnum) {
    PlayOnce(ambientSource, ambient, kAmbient, "SoundEnumAmbient", soundEnum);
}

void SoundManager::OnPlayAmbient(SoundEnumAmbient soundEnum) {
    engine::AudioSource* channel = Channel(ambientSource, kAmbient);
    if (!channel) return;
    const engine::AudioClip* clip =
        ClipAt(ambient, static_cast<int64_t>(soundEnum), kAmbient, "SoundEnumAmbient", soundEnum);
    // Leaves before the channel is touched, so a refused sound does not replace the current
    // ambience clip.
    if (!clip) return;
    channel->clip = clip;
    channel->Play();
}

void SoundManager::OnPlayOneShootMusic(SoundEnumMusic soundEnum) {
    PlayOnce(musicSource, music, kMusic, "SoundEnumMusic", soundEnum);
}

void SoundManager::OnPlayOneShootSFX(SoundEnumSFX soundEnum) {
    PlayOnce(sFXSource, sFX, kSFX, "SoundEnumSFX", soundEnum);
}

void SoundManager::OnPlayOneShootUI(SoundEnumUI soundEnum) {
    PlayOnce(uISource, uI, kUI, "SoundEnumUI", soundEnum);
}

void SoundManager::OnPlayLoopShoot(SoundEnum soundEnum) {
    const Mapped mapped = Map(soundEnum, true);
    if (!mapped.clip) return;
    // Reached only with a valid clip, so a refused value leaves the running loop alone.
    mapped.source->Stop();
    mapped.source->clip = mapped.clip;
    mapped.source->Play();
}

void SoundManager::StopLoopShoot(SoundEnum soundEnum) {
    // The value only selects the channel: Splash also stops a loop started with fuente. No clip is
    // asked for, so an empty slot cannot prevent the stop.
    if (engine::AudioSource* channel = Map(soundEnum, false).source) channel->Stop();
}

void SoundManager::StopLoopShoot(SoundType soundType) {
    const engine::Ref<engine::AudioSource>* source = &uISource;
    const char* kind = kUI;
    // Chooses by kind alone, so unlike the SoundEnum overload it does not depend on the list
    // lengths.
    switch (soundType) {
        case SoundType::Ambient: source = &ambientSource, kind = kAmbient; break;
        case SoundType::Music: source = &musicSource, kind = kMusic; break;
        case SoundType::SFX: source = &sFXSource, kind = kSFX; break;
        default: break;
    }
    if (engine::AudioSource* channel = Channel(*source, kind)) channel->Stop();
}

// In these four queries an unset channel counts as not playing and, unlike in Channel, logs
// nothing.
bool SoundManager::IsPlayingMusic() const { return musicSource && musicSource->IsPlaying(); }
bool SoundManager::IsPlayingAmbient() const { return ambientSource && ambientSource->IsPlaying(); }
bool SoundManager::IsPlayingSFX() const { return sFXSource && sFXSource->IsPlaying(); }
bool SoundManager::IsPlayingUI() const { return uISource && uISource->IsPlaying(); }

}  // namespace Kestro::Sound
