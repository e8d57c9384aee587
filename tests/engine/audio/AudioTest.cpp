// Sound: sources play clips found by name, report them playing for their length in the frame
// loop's time, and write every clip started to the trace.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <SDL_mixer.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/LoopClip.h"
#include "engine/audio/SdlMixer.h"
#include "engine/core/World.h"
#include "engine/scene/SceneLoader.h"
#include "engine/time/Time.h"
#include "tests/support/EngineFixture.h"

namespace {

/// Writes a mono 16-bit WAV of that many seconds at 8 kHz (a quiet square wave).
void WriteWav(const std::string& path, double seconds) {
    const uint32_t rate = 8000;
    const uint32_t frames = static_cast<uint32_t>(seconds * rate);
    std::ofstream out(path, std::ios::binary);
    auto u32 = [&](uint32_t v) { for (int i = 0; i < 4; ++i) out.put(static_cast<char>(v >> (8 * i) & 0xFF)); };
    auto u16 = [&](uint16_t v) { for (int i = 0; i < 2; ++i) out.put(static_cast<char>(v >> (8 * i) & 0xFF)); };
    out << "RIFF";
    u32(36 + frames * 2);
    out << "WAVEfmt ";
    u32(16);
    u16(1);         // PCM
    u16(1);         // mono
    u32(rate);
    u32(rate * 2);  // bytes a second
    u16(2);         // bytes a frame
    u16(16);        // bits
    out << "data";
    u32(frames * 2);
    for (uint32_t i = 0; i < frames; ++i) u16(static_cast<uint16_t>((i / 20) % 2 ? 2000 : -2000));
}

/// A folder of generated sounds: beep (0.5 s), chirp (0.25 s), song (1 s), and a file that is not a WAV.
class SoundFolder {
public:
    SoundFolder() : dir_(testing_support::TempDir("audio")), previous_(engine::SceneLoader::GeneratedDir()) {
        std::filesystem::create_directories(dir_ + "/sounds");
        WriteWav(dir_ + "/sounds/beep.wav", 0.5);
        WriteWav(dir_ + "/sounds/chirp.wav", 0.25);
        WriteWav(dir_ + "/sounds/song.wav", 1.0);
        std::ofstream(dir_ + "/sounds/broken.wav") << "not a sound";
        engine::SceneLoader::SetGeneratedDir(dir_);
    }
    ~SoundFolder() {
        engine::SceneLoader::SetGeneratedDir(previous_);
        std::filesystem::remove_all(dir_);
    }
    SoundFolder(const SoundFolder&) = delete;
    SoundFolder& operator=(const SoundFolder&) = delete;
    const std::string& Dir() const { return dir_; }

    static const engine::AudioClip* Clip(const char* name) {
        std::string error;
        const engine::AudioClip* c = engine::AudioClip::Find(name, error);
        EXPECT_NE(c, nullptr) << error;
        return c;
    }

private:
    std::string dir_, previous_;
};

class AudioTest : public testing_support::EngineTest {
protected:
    engine::AudioSource* Source(const char* name, const char* channel) {
        auto* s = World().CreateObject(name)->AttachComponent<engine::AudioSource>();
        s->channel = channel;
        return s;
    }
    /// The captured trace lines of sounds, "<frame> sound <channel> <clip>", joined by commas.
    static std::string Sounds() {
        std::string s;
        for (const auto& l : engine::Trace::Captured()) {
            if (l.find(" sound ") != std::string::npos) s += (s.empty() ? "" : ", ") + l;
        }
        engine::Trace::ClearCaptured();
        return s;
    }
    static std::string At(const char* text) { return std::to_string(engine::Time::FrameCount()) + " sound " + text; }
    SoundFolder sounds_;
};

TEST_F(AudioTest, AClipReadsItsLengthFromItsFileAndAMissingOneIsRefusedByName) {
    EXPECT_DOUBLE_EQ(SoundFolder::Clip("beep")->Length(), 0.5);
    EXPECT_EQ(SoundFolder::Clip("song")->SampleRate(), 8000);
    EXPECT_EQ(SoundFolder::Clip("beep"), SoundFolder::Clip("beep"));  // read once, kept
    const struct {
        const char* name;
        const char* reason;
    } cases[] = {
        {"nope", "no sound clip \"nope\""},
        {"broken", "broken.wav: not a WAV file"},
        {"../sounds/beep", "bad sound clip name \"../sounds/beep\""},
        {"", "bad sound clip name \"\""},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_EQ(engine::AudioClip::Find(c.name, error), nullptr) << c.name;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": " << error;
    }
}

// The game's own clips are Ogg Vorbis: each one's length, read from the file without decoding,
// is the length the sound tool rendered (clips.txt), to the frame; a file that only looks like
// Ogg is refused by name.
TEST(AudioClipFiles, TheGameClipsAreOggVorbisOfTheirRenderedLength) {
    const std::string previous = engine::SceneLoader::GeneratedDir();
    engine::SceneLoader::SetGeneratedDir(TARVELO_GENERATED_DIR);
    std::ifstream list(std::string(TARVELO_GENERATED_DIR) + "/sounds/clips.txt");
    ASSERT_TRUE(list) << "no clips.txt under " << TARVELO_GENERATED_DIR;
    std::string name, kind;
    double seconds = 0.0;
    int clips = 0;
    while (list >> name >> seconds >> kind) {
        std::string error;
        const engine::AudioClip* clip = engine::AudioClip::Find(name, error);
        ASSERT_NE(clip, nullptr) << error;
        EXPECT_EQ(std::filesystem::path(clip->Path()).extension(), ".ogg") << name;
        EXPECT_NEAR(clip->Length(), seconds, 0.0006) << name;
        EXPECT_EQ(clip->SampleRate(), 44100) << name;
        EXPECT_EQ(clip->Channels(), seconds > 20 ? 2 : 1) << name;  // the music is stereo, the rest mono
        ++clips;
    }
    EXPECT_GT(clips, 10);

    const std::string dir = testing_support::TempDir("oggclips");
    std::filesystem::create_directories(dir + "/sounds");
    std::ofstream(dir + "/sounds/fake.ogg") << "OggS but nothing after it, not a Vorbis stream at all";
    engine::SceneLoader::SetGeneratedDir(dir);
    std::string error;
    EXPECT_EQ(engine::AudioClip::Find("fake", error), nullptr);
    EXPECT_NE(error.find("fake.ogg: not an Ogg Vorbis stream"), std::string::npos) << error;
    engine::SceneLoader::SetGeneratedDir(previous);
}

TEST_F(AudioTest, OneShotsOverlapAndEachSoundsForItsClipsLength) {
    engine::AudioSource* sfx = Source("Sounds", "sfx");
    const engine::AudioClip* beep = SoundFolder::Clip("beep");  // 0.5 s: 30 frames
    sfx->PlayOneShot(beep);
    const std::string first = At("sfx beep");
    Frames(29);
    EXPECT_TRUE(sfx->IsPlaying());
    Frames(1);
    EXPECT_FALSE(sfx->IsPlaying());
    sfx->PlayOneShot(beep);
    const std::string second = At("sfx beep");
    Frames(15);
    sfx->PlayOneShot(beep);  // overlaps the one still sounding
    const std::string third = At("sfx beep");
    Frames(20);
    EXPECT_TRUE(sfx->IsPlaying()) << "the third sounds on after the second ended";
    Frames(10);
    EXPECT_FALSE(sfx->IsPlaying());
    EXPECT_EQ(Sounds(), first + ", " + second + ", " + third);
    sfx->PlayOneShot(nullptr);  // nothing to play: nothing happens
    EXPECT_FALSE(sfx->IsPlaying());
}

// A piece of music long enough to stream on the device plays, headless, for its length from the header.
TEST_F(AudioTest, ALongClipSoundsForItsLengthHeadless) {
    WriteWav(sounds_.Dir() + "/sounds/piece.wav", 25.0);
    const engine::AudioClip* piece = SoundFolder::Clip("piece");
    ASSERT_TRUE(engine::SdlMixer::Streams(*piece));
    engine::AudioSource* music = Source("Music", "music");
    music->PlayOneShot(piece);
    EXPECT_EQ(Sounds(), At("music piece"));
    Frames(1499);
    EXPECT_TRUE(music->IsPlaying());
    Frames(1);
    EXPECT_FALSE(music->IsPlaying());
}

TEST_F(AudioTest, PlayReplacesTheCurrentClipButNotTheOneShots) {
    engine::AudioSource* music = Source("Music", "music");
    music->clip = SoundFolder::Clip("song");  // 1 s
    music->Play();
    const std::string song = At("music song");
    Frames(10);
    music->PlayOneShot(SoundFolder::Clip("beep"));  // 0.5 s
    const std::string beep = At("music beep");
    music->clip = SoundFolder::Clip("chirp");  // 0.25 s
    music->Play();
    const std::string chirp = At("music chirp");
    Frames(20);
    EXPECT_TRUE(music->IsPlaying()) << "the one-shot goes on";
    Frames(10);
    EXPECT_FALSE(music->IsPlaying()) << "the song was replaced by the short chirp";
    EXPECT_EQ(Sounds(), song + ", " + beep + ", " + chirp);
    // A looping clip sounds until stopped.
    music->loop = true;
    music->Play();
    Frames(200);
    EXPECT_TRUE(music->IsPlaying());
    music->Stop();
    EXPECT_FALSE(music->IsPlaying());
}

TEST_F(AudioTest, StopSilencesEverythingAndCancelsADelayedPlay) {
    engine::AudioSource* ambience = Source("Ambience", "");
    ambience->clip = SoundFolder::Clip("song");
    ambience->loop = true;
    ambience->Play();
    ambience->PlayOneShot(SoundFolder::Clip("beep"));
    EXPECT_EQ(Sounds(), At("Ambience song") + ", " + At("Ambience beep"));  // no channel: the object's name
    ambience->Stop();
    EXPECT_FALSE(ambience->IsPlaying());
    ambience->PlayDelayed(0.5f);
    EXPECT_TRUE(ambience->IsPlaying()) << "a pending delayed play counts as playing";
    ambience->Stop();
    EXPECT_FALSE(ambience->IsPlaying());
    Frames(60);
    EXPECT_EQ(Sounds(), "");
    // Disabling a source stops it too.
    ambience->Play();
    ambience->SetEnabled(false);
    EXPECT_FALSE(ambience->IsPlaying());
}

TEST_F(AudioTest, ADelayedPlayStartsAfterItsDelayInFrameTimeThroughAPauseOfTheGame) {
    engine::AudioSource* music = Source("Music", "music");
    music->clip = SoundFolder::Clip("chirp");
    engine::Time::SetTimeScale(0.0f);  // the game is paused; the frame loop's time runs on
    music->PlayDelayed(0.5f);
    Frames(29);
    EXPECT_EQ(Sounds(), "");
    Frames(1);
    EXPECT_EQ(Sounds(), At("music chirp"));
    // A later delayed play replaces the pending one.
    music->PlayDelayed(0.5f);
    Frames(10);
    music->PlayDelayed(0.25f);
    Frames(15);
    EXPECT_EQ(Sounds(), At("music chirp"));
    Frames(30);
    EXPECT_EQ(Sounds(), "");
}

TEST_F(AudioTest, PausingAllHoldsEverySoundAndMutingStillPlays) {
    engine::AudioSource* sfx = Source("Sounds", "sfx");
    sfx->PlayOneShot(SoundFolder::Clip("beep"));
    sfx->clip = SoundFolder::Clip("chirp");
    sfx->PlayDelayed(0.25f);
    engine::Trace::ClearCaptured();
    engine::AudioSystem::PauseAll();  // the window lost focus
    Frames(120);
    EXPECT_TRUE(sfx->IsPlaying());
    EXPECT_EQ(Sounds(), "");
    engine::AudioSystem::ResumeAll();
    Frames(15);
    EXPECT_EQ(Sounds(), At("sfx chirp"));
    Frames(15);
    EXPECT_FALSE(sfx->IsPlaying()) << "the beep had 0.5 s to sound, paused or not";
    engine::AudioSystem::SetMuted(true);
    sfx->PlayOneShot(SoundFolder::Clip("beep"));
    EXPECT_TRUE(sfx->IsPlaying());
    EXPECT_EQ(Sounds(), At("sfx beep"));
    engine::AudioSystem::SetMuted(false);
}

class AudioSceneTest : public AudioTest {
protected:
    void SetUp() override {
        AudioTest::SetUp();
        assets_ = testing_support::TempDir("audio-scenes");
        std::filesystem::create_directories(assets_ + "/scenes");
        previous_ = engine::SceneLoader::AssetDir();
        engine::SceneLoader::SetAssetDir(assets_);
    }
    void TearDown() override {
        engine::SceneLoader::SetAssetDir(previous_);
        AudioTest::TearDown();
        std::filesystem::remove_all(assets_);
    }
    bool Load(const std::string& source) {
        std::ofstream(assets_ + "/scenes/sound.json")
            << R"({"objects": [ {"name": "SoundManager", "children": [ {"name": "Music", "components": [)" + source +
                   "]} ]} ]}";
        return World().ActivateSceneNow("sound");
    }
    std::string assets_, previous_;
};

TEST_F(AudioSceneTest, SceneDataSetsUpASourceAndAMissingClipRefusesTheScene) {
    ASSERT_TRUE(Load(R"({"type": "AudioSource", "clip": "song", "loop": true, "volume": 0.5, "playOnEnable": true,
                        "channel": "music"})"));
    auto* music = World().FindPath("SoundManager/Music")->FindComponent<engine::AudioSource>();
    EXPECT_EQ(music->clip, SoundFolder::Clip("song"));
    EXPECT_TRUE(music->IsPlaying());
    EXPECT_EQ(Sounds(), At("music song"));
    // Operations by name, as buttons and animation events call them.
    EXPECT_TRUE(music->CallOperation("PlayOneShot", engine::Arg(std::string("beep"))));
    EXPECT_TRUE(music->CallOperation("Stop"));
    EXPECT_FALSE(music->IsPlaying());
    EXPECT_EQ(Sounds(), At("music beep"));

    const struct {
        const char* source;
        const char* message;
    } cases[] = {
        {R"({"type": "AudioSource", "clip": "Splosh"})", "AudioSource.clip: no sound clip \"Splosh\""},
        {R"({"type": "AudioSource", "clip": "broken"})", "not a WAV file"},
        {R"({"type": "AudioSource", "clip": 3})", "AudioSource.clip: expected a sound clip name, found"},
        {R"({"type": "AudioSource", "volume": 1.5})", "AudioSource.volume: must be within 0 to 1"},
    };
    for (const auto& c : cases) {
        engine::Log::ClearCaptured();
        EXPECT_FALSE(Load(c.source)) << c.source;
        EXPECT_TRUE(Logged(std::string("scenes/sound.json: SoundManager/Music: ")) && Logged(c.message)) << c.source;
    }
}

// The device mixer on SDL's dummy driver: chunks load, channels play, loop and stop.
TEST(AudioSdlMixer, PlaysLoopsAndStopsOnADevice) {
    SoundFolder sounds;
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    engine::SdlMixer mixer;
    std::string error;
    if (!mixer.Open(error)) GTEST_SKIP() << "no audio device: " << error;
    const engine::AudioClip* song = SoundFolder::Clip("song");
    const uint32_t once = mixer.Start(*song, 0.5f, false);
    const uint32_t loop = mixer.Start(*SoundFolder::Clip("chirp"), 1.0f, true);
    ASSERT_NE(once, 0u);
    ASSERT_NE(loop, 0u);
    EXPECT_NE(once, loop);
    EXPECT_TRUE(mixer.IsPlaying(once));
    EXPECT_TRUE(mixer.IsPlaying(loop));
    mixer.SetPaused(true);
    EXPECT_TRUE(mixer.IsPlaying(loop)) << "a paused voice still plays";
    mixer.SetPaused(false);
    mixer.Stop(once);
    EXPECT_FALSE(mixer.IsPlaying(once));
    EXPECT_TRUE(mixer.IsPlaying(loop));
    // More voices than the first channels: more channels are made.
    for (int i = 0; i < 40; ++i) EXPECT_NE(mixer.Start(*song, 1.0f, false), 0u) << i;
    mixer.StopAll();
    EXPECT_FALSE(mixer.IsPlaying(loop));
}

// Long clips stream on the device, one at a time, beside the chunks; short ones stay chunks.
TEST(AudioSdlMixer, LongClipsStreamOneAtATime) {
    SoundFolder sounds;
    WriteWav(sounds.Dir() + "/sounds/piece.wav", 25.0);
    WriteWav(sounds.Dir() + "/sounds/suite.wav", 21.0);
    const engine::AudioClip* piece = SoundFolder::Clip("piece");
    const engine::AudioClip* suite = SoundFolder::Clip("suite");
    const engine::AudioClip* song = SoundFolder::Clip("song");
    EXPECT_TRUE(engine::SdlMixer::Streams(*piece));
    EXPECT_TRUE(engine::SdlMixer::Streams(*suite));
    EXPECT_FALSE(engine::SdlMixer::Streams(*song));
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    engine::SdlMixer mixer;
    std::string error;
    if (!mixer.Open(error)) GTEST_SKIP() << "no audio device: " << error;

    const uint32_t loop = mixer.Start(*song, 1.0f, true);
    const uint32_t first = mixer.Start(*piece, 0.5f, false);
    ASSERT_NE(first, 0u);
    EXPECT_NE(first, loop);
    EXPECT_TRUE(mixer.IsPlaying(first));
    EXPECT_TRUE(Mix_PlayingMusic()) << "the piece plays on the music stream, not a channel";
    EXPECT_EQ(Mix_VolumeMusic(-1), 64);
    mixer.SetMasterVolume(0.5f);
    EXPECT_EQ(Mix_VolumeMusic(-1), 32);
    mixer.SetVolume(first, 1.0f);
    EXPECT_EQ(Mix_VolumeMusic(-1), 64);
    mixer.SetMasterVolume(1.0f);
    mixer.SetPaused(true);
    EXPECT_TRUE(Mix_PausedMusic());
    EXPECT_TRUE(mixer.IsPlaying(first)) << "a paused stream still plays";
    mixer.SetPaused(false);
    EXPECT_FALSE(Mix_PausedMusic());

    const uint32_t second = mixer.Start(*suite, 1.0f, true);
    ASSERT_NE(second, 0u);
    EXPECT_FALSE(mixer.IsPlaying(first)) << "the second piece ends the first";
    EXPECT_TRUE(mixer.IsPlaying(second));
    EXPECT_TRUE(mixer.IsPlaying(loop));
    mixer.Stop(first);  // an ended voice: the stream goes on
    mixer.Advance(1.0 / 60.0);
    EXPECT_TRUE(mixer.IsPlaying(second));
    mixer.Stop(second);
    EXPECT_FALSE(mixer.IsPlaying(second));
    EXPECT_FALSE(Mix_PlayingMusic());
    EXPECT_TRUE(mixer.IsPlaying(loop)) << "stopping the stream leaves the channels";

    EXPECT_NE(mixer.Start(*piece, 1.0f, false), 0u);
    mixer.StopAll();
    EXPECT_FALSE(Mix_PlayingMusic());
    EXPECT_FALSE(mixer.IsPlaying(loop));
}

// The device mixes in float, so voices sum past full scale unclipped, and its post-mix step
// limits the mixed buffer (called here as SDL_mixer calls it, with bytes of the device's format).
TEST(AudioSdlMixer, MixesInFloatAndLimitsTheMixedBuffer) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    engine::SdlMixer mixer;
    std::string error;
    if (!mixer.Open(error)) GTEST_SKIP() << "no audio device: " << error;
    int rate = 0;
    Uint16 format = 0;
    int channels = 0;
    Mix_QuerySpec(&rate, &format, &channels);
    EXPECT_EQ(format, AUDIO_F32SYS);
    EXPECT_EQ(mixer.OutputLimiter().Channels(), channels);
    EXPECT_EQ(mixer.OutputLimiter().SampleRate(), rate);
    std::vector<float> mixed(2048);
    for (size_t i = 0; i < mixed.size(); ++i) mixed[i] = (i / 40) % 2 ? 1.8f : -1.8f;  // two loud voices summed
    const std::vector<float> quiet(mixed.size(), 0.25f);
    std::vector<float> out = quiet;
    Mix_SetPostMix(nullptr, nullptr);  // the device's thread would run it too, on the same limiter
    engine::SdlMixer::PostMix(&mixer, reinterpret_cast<uint8_t*>(mixed.data()), static_cast<int>(mixed.size() * sizeof(float)));
    mixer.OutputLimiter().Reset();
    engine::SdlMixer::PostMix(&mixer, reinterpret_cast<uint8_t*>(out.data()), static_cast<int>(out.size() * sizeof(float)));
    for (float s : mixed) ASSERT_LE(std::fabs(s), mixer.OutputLimiter().Ceiling());
    EXPECT_EQ(out, quiet);
}

// A window run whose device cannot open plays silently and says so in the log.
TEST(AudioSystemStart, FallsBackToSilenceWhenTheDeviceCannotOpen) {
    const char* old = std::getenv("SDL_AUDIODRIVER");
    const std::string previous = old ? old : "";
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    engine::Log::ClearCaptured();
    engine::Log::Capture(true);
    {
        engine::AudioSystem audio;
        engine::EngineConfig config;
        config.headless = false;
        audio.Start(config);
        EXPECT_STREQ(audio.MixerName(), "silent");
        audio.Stop();
    }
    bool logged = false;
    for (const auto& l : engine::Log::Captured()) logged = logged || l.find("audio: no sound device") != std::string::npos;
    EXPECT_TRUE(logged);
    engine::Log::Capture(false);
    if (old) {
        setenv("SDL_AUDIODRIVER", previous.c_str(), 1);
    } else {
        unsetenv("SDL_AUDIODRIVER");
    }
}

// A looping Ogg clip is held as its own 16-bit samples and written into the channel as it
// plays: sample for sample what SDL_mixer's chunk of it holds, on and on round its end.
TEST(AudioLoopClip, GivesTheChunksSamplesRoundAndRoundItsEnd) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    engine::SdlMixer mixer;
    std::string error;
    if (!mixer.Open(error)) GTEST_SKIP() << "no audio device: " << error;
    int rate = 0;
    Uint16 format = 0;
    int outputs = 0;
    ASSERT_NE(Mix_QuerySpec(&rate, &format, &outputs), 0);
    ASSERT_EQ(format, AUDIO_F32SYS);
    const std::string path = std::string(TARVELO_GENERATED_DIR) + "/sounds/Forest2.ogg";
    Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
    ASSERT_NE(chunk, nullptr) << Mix_GetError();
    const size_t frames = chunk->alen / (sizeof(float) * static_cast<size_t>(outputs));
    const auto* expected = reinterpret_cast<const float*>(chunk->abuf);

    engine::LoopClip loop;
    ASSERT_TRUE(loop.Decode(path, error)) << error;
    EXPECT_EQ(loop.Channels(), 1);
    ASSERT_EQ(loop.Frames(), frames);
    // Two passes and a bit, in buffers of the device's size that straddle the end.
    std::vector<float> out(1024 * static_cast<size_t>(outputs));
    size_t at = 0;
    size_t mismatches = 0;
    for (size_t written = 0; written < frames * 2 + 5000; written += 1024) {
        loop.Fill(at, out.data(), 1024, outputs, true);
        for (size_t i = 0; i < out.size(); ++i) {
            const size_t frame = (written + i / static_cast<size_t>(outputs)) % frames;
            mismatches += out[i] != expected[frame * static_cast<size_t>(outputs) + i % static_cast<size_t>(outputs)] ? 1 : 0;
        }
    }
    EXPECT_EQ(mismatches, 0u);
    EXPECT_EQ(at, (frames * 2 + 5000 + 1023) / 1024 * 1024 % frames);
    Mix_FreeChunk(chunk);

    std::ofstream(testing_support::TempDir("loopclip") + "/fake.ogg") << "OggS and nothing more";
    EXPECT_FALSE(loop.Decode(testing_support::TempDir("loopclip") + "/fake.ogg", error));
    EXPECT_EQ(loop.Frames(), 0u);
}

// A looping voice of an Ogg clip plays, pauses, stops, and its channel plays other sounds after.
TEST(AudioSdlMixer, PlaysALoopFromItsOwnSamples) {
    const std::string previous = engine::SceneLoader::GeneratedDir();
    engine::SceneLoader::SetGeneratedDir(TARVELO_GENERATED_DIR);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    {
        engine::SdlMixer mixer;
        std::string error;
        if (!mixer.Open(error)) GTEST_SKIP() << "no audio device: " << error;
        const engine::AudioClip* forest = engine::AudioClip::Find("Forest2", error);
        ASSERT_NE(forest, nullptr) << error;
        const uint32_t loop = mixer.Start(*forest, 1.0f, true);
        ASSERT_NE(loop, 0u);
        EXPECT_TRUE(mixer.IsPlaying(loop));
        mixer.SetPaused(true);
        mixer.SetPaused(false);
        EXPECT_TRUE(mixer.IsPlaying(loop));
        mixer.Stop(loop);
        EXPECT_FALSE(mixer.IsPlaying(loop));
        const uint32_t once = mixer.Start(*forest, 1.0f, false);
        EXPECT_NE(once, 0u);
        EXPECT_TRUE(mixer.IsPlaying(once));
        const uint32_t again = mixer.Start(*forest, 1.0f, true);
        EXPECT_TRUE(mixer.IsPlaying(again));
        mixer.StopAll();
        EXPECT_FALSE(mixer.IsPlaying(again));
    }
    engine::SceneLoader::SetGeneratedDir(previous);
}

}  // namespace
