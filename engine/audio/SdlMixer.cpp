#include "engine/audio/SdlMixer.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/data/Log.h"

namespace engine {

namespace {
constexpr int kFirstChannels = 32;
constexpr int kMostChannels = 256;
}  // namespace

bool SdlMixer::Streams(const AudioClip& clip) { return clip.Length() > kStreamAbove; }

SdlMixer::SdlMixer() = default;

SdlMixer::~SdlMixer() {
    if (!open_) return;
    Mix_SetPostMix(nullptr, nullptr);
    EndStream();
    Mix_HaltChannel(-1);
    for (auto& [clip, chunk] : chunks_) {
        if (chunk) Mix_FreeChunk(chunk);
    }
    chunks_.clear();
    if (silenceChunk_) Mix_FreeChunk(silenceChunk_);  // its samples are silence_'s
    silenceChunk_ = nullptr;
    Mix_CloseAudio();
    Mix_Quit();
    if (ownsSubsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlMixer::Open(std::string& error) {
    if (open_) return true;
    if (!SDL_WasInit(SDL_INIT_AUDIO)) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            error = std::string("SDL audio: ") + SDL_GetError();
            return false;
        }
        ownsSubsystem_ = true;
    }
    // SDL picks its sample converters, and SDL_mixer its decoders, on first use without a
    // lock; once the device runs, the mixing thread (streamed music) and this one (sounds
    // loaded on first play) could both be first, and a load failed now and then ("No
    // conversion from source format to float available", "Unrecognized audio format").
    // Both are made here, before the device's thread starts.
    SDL_AudioCVT warmUp;
    (void)SDL_BuildAudioCVT(&warmUp, AUDIO_S16SYS, 2, 22050, AUDIO_F32SYS, 2, 44100);
    (void)Mix_Init(MIX_INIT_OGG);
    // Float samples: SDL sums float voices without clamping, so the limiter sees the true peaks.
    if (Mix_OpenAudio(44100, AUDIO_F32SYS, 2, 1024) != 0) {
        error = std::string("SDL_mixer: ") + Mix_GetError();
        Mix_Quit();
        if (ownsSubsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        ownsSubsystem_ = false;
        return false;
    }
    const int n = Mix_AllocateChannels(kFirstChannels);
    channels_.assign(static_cast<size_t>(std::max(n, 0)), Channel{});
    int rate = 0;
    Uint16 format = 0;
    int outputs = 0;
    Mix_QuerySpec(&rate, &format, &outputs);
    floatOutput_ = format == AUDIO_F32SYS;
    limiter_.Configure(rate, outputs);
    limiter_.Reset();
    if (floatOutput_ || format == AUDIO_S16SYS) {
        Mix_SetPostMix(&SdlMixer::PostMix, this);
    } else {
        Log::Warning("audio: the device's sample format " + std::to_string(format) + " has no limiter");
    }
    open_ = true;
    StartCounting();
    if (bytesPerFrame_ > 0 && outputs > 0 && (floatOutput_ || format == AUDIO_S16SYS)) {
        // A tenth of a second of silence, looped under every looping voice.
        silence_.assign(static_cast<size_t>(rate_ / 10 + 1) * static_cast<size_t>(bytesPerFrame_), 0);
        silenceChunk_ = Mix_QuickLoad_RAW(silence_.data(), static_cast<Uint32>(silence_.size()));
        loopVoices_ = std::make_unique<LoopVoice[]>(static_cast<size_t>(kMostChannels));
        for (int i = 0; i < kMostChannels; ++i) loopVoices_[static_cast<size_t>(i)] = {nullptr, 0, outputs, floatOutput_};
    }
    return true;
}

void SdlMixer::PostMix(void* self, uint8_t* stream, int bytes) {
    SdlMixer& mixer = *static_cast<SdlMixer*>(self);
    const size_t size = mixer.floatOutput_ ? sizeof(float) : sizeof(int16_t);
    const size_t frames = static_cast<size_t>(bytes) / (size * static_cast<size_t>(mixer.limiter_.Channels()));
    if (mixer.floatOutput_) {
        mixer.limiter_.Process(reinterpret_cast<float*>(stream), frames);
    } else {
        mixer.limiter_.Process(reinterpret_cast<int16_t*>(stream), frames);
    }
}

// The count of samples played: an effect on the mixed output (SDL_mixer chains these, so
// the count stands beside any post-mix step), run for every buffer the device takes.
void SdlMixer::StartCounting() {
    Uint16 format = 0;
    int channels = 0;
    if (Mix_QuerySpec(&rate_, &format, &channels) == 0) return;
    bytesPerFrame_ = static_cast<int>(SDL_AUDIO_BITSIZE(format) / 8) * channels;
    if (bytesPerFrame_ > 0) Mix_RegisterEffect(MIX_CHANNEL_POST, &SdlMixer::CountPlayed, nullptr, this);
}

void SdlMixer::CountPlayed(int, void*, int bytes, void* mixer) {
    auto* self = static_cast<SdlMixer*>(mixer);
    self->samplesPlayed_.fetch_add(static_cast<uint64_t>(bytes / self->bytesPerFrame_), std::memory_order_relaxed);
}

Mix_Chunk* SdlMixer::Chunk(const AudioClip& clip) {
    if (auto it = chunks_.find(&clip); it != chunks_.end()) return it->second;
    Mix_Chunk* chunk = Mix_LoadWAV(clip.Path().c_str());
    if (!chunk) Log::Error("cannot load the sound " + clip.Path() + ": " + Mix_GetError());
    chunks_.emplace(&clip, chunk);  // a failed load is not retried every play
    return chunk;
}

const LoopClip* SdlMixer::Loop(const AudioClip& clip) {
    if (!silenceChunk_) return nullptr;
    if (auto it = loops_.find(&clip); it != loops_.end()) return it->second.get();
    auto loop = std::make_unique<LoopClip>();
    const LoopVoice& out = loopVoices_[0];
    const std::string& path = clip.Path();
    const bool ogg = path.size() > 4 && path.compare(path.size() - 4, 4, ".ogg") == 0;
    std::string error;
    // Anything else (another rate, more channels than the device's, a file that will not
    // decode here) plays as a chunk, converted by SDL_mixer.
    if (!ogg || clip.SampleRate() != rate_ || !loop->Decode(path, error) || loop->Rate() != rate_ ||
        (loop->Channels() != 1 && loop->Channels() != out.outChannels)) {
        loop.reset();
    }
    return loops_.emplace(&clip, std::move(loop)).first->second.get();
}

void SdlMixer::FillLoop(int, void* stream, int bytes, void* voice) {
    auto& v = *static_cast<LoopVoice*>(voice);
    const size_t frame = static_cast<size_t>(v.outChannels) * (v.floatOut ? sizeof(float) : sizeof(int16_t));
    v.clip->Fill(v.at, stream, static_cast<size_t>(bytes) / frame, v.outChannels, v.floatOut);
}

int SdlMixer::ChannelOf(uint32_t voice) const {
    if (voice == 0) return -1;
    for (size_t i = 0; i < channels_.size(); ++i) {
        if (channels_[i].voice == voice) return static_cast<int>(i);
    }
    return -1;
}

void SdlMixer::Apply(int channel) {
    const float v = std::clamp(channels_[static_cast<size_t>(channel)].volume * master_, 0.0f, 1.0f);
    Mix_Volume(channel, static_cast<int>(std::lround(v * MIX_MAX_VOLUME)));
}

uint32_t SdlMixer::NextVoice() {
    const uint32_t id = next_++;
    if (next_ == 0) next_ = 1;
    return id;
}

int SdlMixer::FreeChannel() {
    for (size_t i = 0; i < channels_.size(); ++i) {
        if (!Mix_Playing(static_cast<int>(i))) return static_cast<int>(i);
    }
    if (channels_.size() >= static_cast<size_t>(kMostChannels)) return -1;
    const int channel = static_cast<int>(channels_.size());
    const int n = Mix_AllocateChannels(static_cast<int>(std::min(channels_.size() * 2, static_cast<size_t>(kMostChannels))));
    channels_.resize(static_cast<size_t>(std::max(n, 0)));
    return channel < n ? channel : -1;
}

uint32_t SdlMixer::Start(const AudioClip& clip, float volume, bool loop) {
    if (!open_) return 0;
    if (Streams(clip)) return StartStream(clip, volume, loop);
    const LoopClip* looped = loop ? Loop(clip) : nullptr;
    Mix_Chunk* chunk = looped ? silenceChunk_ : Chunk(clip);
    if (!chunk) return 0;
    const int channel = FreeChannel();
    if (channel < 0) return 0;  // every channel busy: this sound is dropped
    const uint32_t id = NextVoice();
    channels_[static_cast<size_t>(channel)] = {id, volume};
    Apply(channel);
    if (looped) {
        // The effect goes with the voice: SDL_mixer drops a channel's effects when it stops.
        LoopVoice& v = loopVoices_[static_cast<size_t>(channel)];
        v.clip = looped;
        v.at = 0;
        Mix_RegisterEffect(channel, &SdlMixer::FillLoop, nullptr, &v);
    }
    if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) < 0) {
        if (looped) Mix_UnregisterEffect(channel, &SdlMixer::FillLoop);
        channels_[static_cast<size_t>(channel)].voice = 0;
        return 0;
    }
    return id;
}

uint32_t SdlMixer::StartStream(const AudioClip& clip, float volume, bool loop) {
    if (unplayable_.count(&clip) != 0) return 0;
    EndStream();  // the one stream: a new piece ends the one before
    Mix_Music* music = Mix_LoadMUS(clip.Path().c_str());
    if (!music) {
        Log::Error("cannot open the sound " + clip.Path() + ": " + Mix_GetError());
        unplayable_.insert(&clip);  // a failed open is not retried every play
        return 0;
    }
    stream_ = {NextVoice(), volume, music};
    ApplyStream();
    if (Mix_PlayMusic(music, loop ? -1 : 1) != 0) {
        Log::Error("cannot play the sound " + clip.Path() + ": " + Mix_GetError());
        EndStream();
        return 0;
    }
    return stream_.voice;
}

void SdlMixer::ApplyStream() {
    const float v = std::clamp(stream_.volume * master_, 0.0f, 1.0f);
    Mix_VolumeMusic(static_cast<int>(std::lround(v * MIX_MAX_VOLUME)));
}

void SdlMixer::EndStream() {
    if (stream_.music) {
        Mix_HaltMusic();
        Mix_FreeMusic(stream_.music);
    }
    stream_ = Stream{};
}

void SdlMixer::Advance(double) {
    if (stream_.music && !Mix_PlayingMusic()) EndStream();
}

void SdlMixer::Stop(uint32_t voice) {
    if (voice != 0 && voice == stream_.voice) {
        EndStream();
        return;
    }
    const int c = ChannelOf(voice);
    if (c < 0) return;
    Mix_HaltChannel(c);
    channels_[static_cast<size_t>(c)].voice = 0;
}

void SdlMixer::StopAll() {
    if (!open_) return;
    EndStream();
    Mix_HaltChannel(-1);
    for (Channel& c : channels_) c.voice = 0;
}

bool SdlMixer::IsPlaying(uint32_t voice) const {
    if (voice != 0 && voice == stream_.voice) return stream_.music && Mix_PlayingMusic() != 0;
    const int c = ChannelOf(voice);
    return c >= 0 && Mix_Playing(c) != 0;
}

void SdlMixer::SetVolume(uint32_t voice, float volume) {
    if (voice != 0 && voice == stream_.voice) {
        stream_.volume = volume;
        ApplyStream();
        return;
    }
    const int c = ChannelOf(voice);
    if (c < 0) return;
    channels_[static_cast<size_t>(c)].volume = volume;
    Apply(c);
}

void SdlMixer::SetMasterVolume(float volume) {
    master_ = volume;
    for (size_t i = 0; i < channels_.size(); ++i) Apply(static_cast<int>(i));
    if (open_) ApplyStream();
}

void SdlMixer::SetPaused(bool paused) {
    if (!open_) return;
    if (paused) {
        Mix_Pause(-1);
        Mix_PauseMusic();
    } else {
        Mix_Resume(-1);
        Mix_ResumeMusic();
    }
}

}  // namespace engine
