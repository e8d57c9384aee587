// tarvelo: the game, in a window or headless.
#include <SDL.h>
#include <signal.h>

#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/CrashReport.h"
#include "app/DisplayCheck.h"
#include "app/FramePacer.h"
#include "app/MemoryTrim.h"
#include "app/Options.h"
#include "app/Stats.h"
#include "engine/app/Engine.h"
#include "engine/app/MonkeyInput.h"
#include "engine/app/ScriptInput.h"
#include "engine/app/ScriptRecorder.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/DormantScene.h"
#include "engine/data/KeyValueStore.h"
#include "engine/data/Log.h"
#include "engine/data/Trace.h"
#include "engine/platform/Platform.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/gl/Texture.h"
#include "engine/scene/SceneLoader.h"

namespace {

constexpr const char* kStartupScene = "startup";

/// The test hook TARVELO_CRASH_AT_FRAME=F[:SIGNAL]: the run raises SIGNAL (SIGSEGV by default)
/// as frame F starts, for the tests of the line a dying run prints.
struct CrashHook {
    int64_t frame = -1;
    int signal = SIGSEGV;
    static CrashHook FromEnvironment() {
        CrashHook hook;
        const char* env = std::getenv("TARVELO_CRASH_AT_FRAME");
        if (!env || !*env) return hook;
        const std::string_view text = env;
        const size_t colon = text.find(':');
        const std::string_view frame = text.substr(0, colon);
        int64_t f = -1;
        if (std::from_chars(frame.data(), frame.data() + frame.size(), f).ec == std::errc() && f >= 1) hook.frame = f;
        if (colon != std::string_view::npos) {
            int sig = 0;
            const std::string_view s = text.substr(colon + 1);
            if (std::from_chars(s.data(), s.data() + s.size(), sig).ec == std::errc() && sig > 0) hook.signal = sig;
        }
        return hook;
    }
};

int Usage(const std::string& error) {
    std::fprintf(stderr, "tarvelo: %s\n\n%s", error.c_str(), Options::Usage());
    return 2;
}

std::string Joined(const std::vector<std::string>& names) {
    std::string s;
    for (size_t i = 0; i < names.size(); ++i) s += (i ? ", " : "") + names[i];
    return s.empty() ? "(none)" : s;
}

bool Contains(const std::vector<std::string>& names, const std::string& name) {
    for (const auto& n : names) {
        if (n == name) return true;
    }
    return false;
}

/// The pacer's clock: SDL's performance counter, and a sleep to within a fraction of a millisecond.
FramePacer::Clock PerformanceClock() {
    FramePacer::Clock clock;
    clock.ticks = [] { return static_cast<uint64_t>(SDL_GetPerformanceCounter()); };
    clock.frequency = static_cast<uint64_t>(SDL_GetPerformanceFrequency());
    clock.sleep = [](double seconds) { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); };
    return clock;
}

/// One run of the game: reads the command line, opens the log, the trace and the window,
/// starts the engine, runs the frames (headless as fast as they go, a window paced to real
/// time) and reports and exits. Each step returns an exit status when the run ends there.
class Runner {
public:
    int Run(int argc, char** argv);

private:
    std::optional<int> ParseOptions(int argc, char** argv);
    /// A --scene that the loader refuses stops the run before the first frame, like bad usage.
    std::optional<int> CheckNamedScene();
    std::optional<int> OpenOutputs();
    std::optional<int> OpenWindow();
    std::optional<int> StartEngine();
    void AddInputSources();
    void RunHeadless();
    void RunWindow();
    /// Runs one frame, timed for --stats.
    void RunFrame(engine::Engine::Drawing drawing);
    bool MoreFrames() const;
    void NoteFirstShown();
    int Finish();

    Options opt_;
    std::string start_;
    bool viaStartup_ = false;
    engine::EngineConfig config_;
    engine::ScriptInput script_;
    engine::ScriptRecorder recorder_;
    std::vector<std::unique_ptr<engine::RecordedSource>> recorded_;
    CrashHook crashHook_;
    std::unique_ptr<engine::MonkeyInput> monkey_;
    // Declared before the engine, so the engine (and its renderer) goes first, while the
    // window's GL context still exists.
    std::unique_ptr<engine::Platform> platform_;
    std::unique_ptr<engine::Engine> engine_;
    std::unique_ptr<engine::DormantScene> named_;  // the --scene read by CheckNamedScene, until its load
    Stats stats_;
    MemoryTrim trim_{&MemoryTrim::TrimHeap};
    int64_t frames_ = 0;
    int64_t drawn_ = 0;
    std::optional<double> firstShownMs_;
    bool firstShownNoted_ = false;
};

int Runner::Run(int argc, char** argv) {
    MemoryTrim::ConfigureAllocator();
    if (auto stop = ParseOptions(argc, argv)) return *stop;
    if (auto stop = OpenOutputs()) return *stop;
    CrashReport::Install(config_.seed, CrashReport::ReplayArguments(argc, argv, opt_.record), recorder_.Fd());
    crashHook_ = CrashHook::FromEnvironment();
    // The engine and the first scenes are built before the window opens: the window and its GL
    // context take tens of milliseconds to come up, and meanwhile the image loader's threads
    // decode the pictures those scenes show.
    if (auto stop = StartEngine()) return *stop;
    if (!opt_.headless) {
        if (auto stop = OpenWindow()) return *stop;
    }
    AddInputSources();
    if (opt_.headless) {
        RunHeadless();
    } else {
        RunWindow();
    }
    return Finish();
}

std::optional<int> Runner::ParseOptions(int argc, char** argv) {
    std::string error;
    if (!opt_.Parse(argc, argv, error)) return Usage(error);
    if (opt_.help) {
        std::printf("%s", Options::Usage());
        return 0;
    }
    if (opt_.version) {
        std::printf("%s\n", Options::VersionLine());
        return 0;
    }
    // An installed game reads its assets beside its own folder; a copied binary says where it looked.
    if (const std::string problem = engine::SceneLoader::AssetFolderProblem(); !problem.empty()) {
        std::fprintf(stderr, "tarvelo: %s\n", problem.c_str());
        return 2;
    }
    if (!opt_.script.empty() && !script_.Load(opt_.script, error)) {
        std::fprintf(stderr, "tarvelo: --script %s refused: %s\n", opt_.script.c_str(), error.c_str());
        return 2;
    }
    if (!opt_.record.empty() && opt_.monkeyRate > 0.0f) {
        return Usage("--record cannot be used with --monkey (a monkey run replays from its seed)");
    }
    if (!opt_.record.empty() && script_.HasClicks()) {
        return Usage("--record cannot record a --script's click steps (they press buttons without input)");
    }
    const std::vector<std::string> known = engine::SceneLoader::SceneNames();
    start_ = opt_.scene.empty() ? kStartupScene : opt_.scene;
    if (!Contains(known, start_)) {
        std::fprintf(stderr, "tarvelo: unknown scene \"%s\"; known scenes: %s\n", start_.c_str(), Joined(known).c_str());
        return 2;
    }
    viaStartup_ = start_ != kStartupScene && Contains(known, kStartupScene);

    config_.headless = opt_.headless;
    config_.width = opt_.width;
    config_.height = opt_.height;
    config_.seed = opt_.seed;
    // A recording replays with the seed and size it was made with, unless told otherwise.
    if (const auto& rec = script_.Recording()) {
        if (!opt_.seedGiven) config_.seed = rec->seed;
        if (!opt_.sizeGiven) {
            config_.width = rec->width;
            config_.height = rec->height;
        }
    }
    config_.screenshots = opt_.screenshots;
    config_.vsync = !opt_.unpaced;
    return std::nullopt;
}

std::optional<int> Runner::OpenOutputs() {
    if (!engine::Log::Open(opt_.log)) {
        std::fprintf(stderr, "tarvelo: --log: cannot write %s\n", opt_.log.c_str());
        return 2;
    }
    if (!engine::Trace::Open(opt_.trace)) {
        std::fprintf(stderr, "tarvelo: --trace: cannot write %s\n", opt_.trace.c_str());
        return 2;
    }
    if (!opt_.dataDir.empty()) engine::KeyValueStore::SetDirectory(opt_.dataDir);
    std::string error;
    if (!opt_.record.empty() && !recorder_.Open(opt_.record, config_.seed, config_.width, config_.height, error)) {
        std::fprintf(stderr, "tarvelo: --record: %s\n", error.c_str());
        return 2;
    }
    // No display, no sound card: SDL's dummy drivers when any system starts SDL.
    if (opt_.headless) setenv("SDL_AUDIODRIVER", "dummy", 0);
    return std::nullopt;
}

std::optional<int> Runner::OpenWindow() {
    platform_ = engine::Platform::Create();
    if (!platform_) {
        std::fprintf(stderr, "tarvelo: this build has no window backend; run with --headless\n");
        return 2;
    }
    std::string error;
    if (!platform_->Open(config_, error)) {
        std::fprintf(stderr, "tarvelo: cannot open the window: %s\n", error.c_str());
        return 1;
    }
    // SDL falls back to a driver that shows nothing when no display answers; unless that
    // driver was asked for, the run would play unseen for ever.
    const char* picked = SDL_GetCurrentVideoDriver();
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    if (DisplayCheck::NoRealDisplay(picked ? picked : "", asked ? asked : "")) {
        std::fprintf(stderr, "tarvelo: %s\n", DisplayCheck::kNoDisplay);
        return 1;
    }
    return std::nullopt;
}

std::optional<int> Runner::StartEngine() {
    engine_ = std::make_unique<engine::Engine>(config_);
    if (auto stop = CheckNamedScene()) return *stop;
    // The start-up scene holds the shared services; another scene follows it at once.
    engine::World& world = engine_->GetWorld();
    if (!world.ActivateSceneNow(viaStartup_ ? kStartupScene : start_)) {
        std::fprintf(stderr, "tarvelo: cannot start: the scene was refused (see the message above)\n");
        return 1;
    }
    if (viaStartup_) {
        if (named_) {
            world.LoadScene(std::move(named_));
        } else {
            world.LoadScene(start_);
        }
    }
    named_.reset();
    return std::nullopt;
}

void Runner::AddInputSources() {
    // With --record the window's and the script's input pass the recorder on their way in.
    auto add = [&](engine::InputSource& source) {
        if (!recorder_.IsOpen()) return engine_->AddInputSource(&source);
        recorded_.push_back(std::make_unique<engine::RecordedSource>(source, recorder_));
        engine_->AddInputSource(recorded_.back().get());
    };
    if (platform_) add(*platform_);
    if (!opt_.script.empty()) add(script_);
    if (opt_.monkeyRate > 0.0f) {
        monkey_ = std::make_unique<engine::MonkeyInput>(opt_.monkeyRate, opt_.seed);
        engine_->AddInputSource(monkey_.get());
    }
}

std::optional<int> Runner::CheckNamedScene() {
    if (opt_.scene.empty()) return std::nullopt;
    // Read and built dormant as its load will; no step of it has run. Kept for that load when
    // it follows the start-up scene, rather than read and built twice.
    std::string error;
    named_ = engine::SceneLoader::ReadScene(engine_->GetWorld(), start_, error);
    if (!named_) {
        std::fprintf(stderr, "tarvelo: scene \"%s\" refused: %s\n", start_.c_str(), error.c_str());
        return 2;
    }
    return std::nullopt;
}

bool Runner::MoreFrames() const { return (opt_.frames < 0 || frames_ < opt_.frames) && !engine_->QuitRequested(); }

void Runner::RunFrame(engine::Engine::Drawing drawing) {
    CrashReport::SetFrame(frames_ + 1);
    if (frames_ + 1 == crashHook_.frame) ::raise(crashHook_.signal);
    const uint64_t allocBefore = Stats::Allocations();
    const auto t0 = std::chrono::steady_clock::now();
    engine_->RunFrame(drawing);
    const auto t1 = std::chrono::steady_clock::now();
    trim_.AfterFrame(engine_->GetWorld().ActiveScene());
    if (opt_.stats) {
        stats_.Record(std::chrono::duration<double>(t1 - t0).count(), Stats::Allocations() - allocBefore);
        const engine::RenderSystem* render = engine_->Find<engine::RenderSystem>();
        if (!opt_.headless && render && render->LastRenderSeconds() > 0.0) {
            stats_.RecordRender(render->LastRenderSeconds(), render->LastFrameWait());
        }
    }
    ++frames_;
    if (drawing == engine::Engine::Drawing::Draw) ++drawn_;
}

void Runner::RunHeadless() {
    // As fast as the CPU allows: every frame is 1/60 s of game time whatever it costs.
    while (MoreFrames()) RunFrame(engine::Engine::Drawing::Draw);
}

void Runner::RunWindow() {
    // One simulated frame per 1/60 s of real time. Each pass waits until at least one frame
    // is due, runs the frames due and draws only the last of them: a 30 Hz display shows
    // every second frame, a 144 Hz one shows each frame once while the pacer sleeps out the
    // rest of the 1/60 s, and a backlog of more than a few frames (a stall) is dropped
    // rather than raced through. With vsync the swap itself may wait for the display; the
    // pacer counts that wait as time already spent. --unpaced runs one drawn frame a pass,
    // with no waiting and no vsync.
    FramePacer pacer(PerformanceClock());
    const engine::AudioSystem* audio = engine_->Find<engine::AudioSystem>();
    const engine::Mixer* mixer = audio ? audio->GetMixer() : nullptr;
    const uint64_t samplesBefore = mixer ? mixer->SamplesPlayed() : 0;
    const auto startedAt = std::chrono::steady_clock::now();
    while (MoreFrames()) {
        const int due = opt_.unpaced ? 1 : pacer.WaitForFrames();
        for (int i = 0; i < due && MoreFrames(); ++i) {
            RunFrame(i + 1 == due ? engine::Engine::Drawing::Draw : engine::Engine::Drawing::Skip);
        }
        NoteFirstShown();
    }
    if (opt_.stats) {
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - startedAt).count();
        Stats::PrintPacing(!opt_.unpaced, frames_, seconds, drawn_, pacer.FramesDropped());
        Stats::PrintAudio(mixer ? mixer->SamplesPlayed() - samplesBefore : 0, mixer ? mixer->SampleRate() : 0, frames_);
        const engine::RenderSystem* render = engine_->Find<engine::RenderSystem>();
        stats_.PrintRender(static_cast<double>(engine::Texture::BytesInUse()) / (1024.0 * 1024.0),
                           static_cast<double>(engine::Texture::PeakBytes()) / (1024.0 * 1024.0),
                           render ? render->LastDrawCalls() : 0, render ? render->LastQuads() : 0);
    }
}

void Runner::NoteFirstShown() {
    if (firstShownNoted_) return;
    const engine::RenderSystem* render = engine_->Find<engine::RenderSystem>();
    const auto at = render ? render->FirstPresent() : std::nullopt;
    if (!at) return;
    firstShownNoted_ = true;
    const double sinceStart = Stats::MillisecondsSinceStart();
    if (sinceStart < 0.0) return;
    firstShownMs_ = sinceStart - std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - *at).count();
    engine::Log::Write("render: first frame shown " + std::to_string(static_cast<int>(*firstShownMs_)) + " ms after the start");
}

int Runner::Finish() {
    // A screenshot asked for and not saved fails the run (the log says which and why).
    const engine::RenderSystem* render = engine_->Find<engine::RenderSystem>();
    int exitCode = engine_->ExitCode();
    if (exitCode == 0 && render && render->ScreenshotsFailed() > 0) exitCode = 1;
    engine_->GetWorld().Clear();
    if (monkey_ && !monkey_->Failure().empty()) CrashReport::PrintDeath("monkey check failed");
    std::string error;
    if (!recorder_.Close(error)) {
        std::fprintf(stderr, "tarvelo: --record: %s\n", error.c_str());
        if (exitCode == 0) exitCode = 1;
    }
    if (opt_.stats) {
        if (firstShownMs_) Stats::PrintFirstShown(*firstShownMs_);
        stats_.Print();
        if (monkey_) std::printf("stats: %s\n", monkey_->StatsLine().c_str());
    }
    engine::Log::Close();
    engine::Trace::Close();
    // Clearing the world runs the last disable steps, which may still set a status.
    return exitCode != 0 ? exitCode : engine_->ExitCode();
}

}  // namespace

int main(int argc, char** argv) {
    Runner runner;
    return runner.Run(argc, argv);
}
