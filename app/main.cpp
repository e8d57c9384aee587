// tarvelo: the game, in a window or headless.
#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/DisplayCheck.h"
#include "app/FramePacer.h"
#include "app/Options.h"
#include "app/Stats.h"
#include "engine/app/Engine.h"
#include "engine/app/MonkeyInput.h"
#include "engine/app/ScriptInput.h"
#include "engine/audio/AudioSystem.h"
#include "engine/data/KeyValueStore.h"
#include "engine/data/Log.h"
#include "engine/data/Trace.h"
#include "engine/platform/Platform.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/SceneLoader.h"

namespace {

constexpr const char* kStartupScene = "startup";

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
    std::optional<int> OpenOutputs();
    std::optional<int> OpenWindow();
    std::optional<int> StartEngine();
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
    std::unique_ptr<engine::MonkeyInput> monkey_;
    // Declared before the engine, so the engine (and its renderer) goes first, while the
    // window's GL context still exists.
    std::unique_ptr<engine::Platform> platform_;
    std::unique_ptr<engine::Engine> engine_;
    Stats stats_;
    int64_t frames_ = 0;
    int64_t drawn_ = 0;
    std::optional<double> firstShownMs_;
    bool firstShownNoted_ = false;
};

int Runner::Run(int argc, char** argv) {
    if (auto stop = ParseOptions(argc, argv)) return *stop;
    if (auto stop = OpenOutputs()) return *stop;
    if (!opt_.headless) {
        if (auto stop = OpenWindow()) return *stop;
    }
    if (auto stop = StartEngine()) return *stop;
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
    if (!opt_.script.empty() && !script_.Load(opt_.script, error)) {
        std::fprintf(stderr, "tarvelo: --script %s refused: %s\n", opt_.script.c_str(), error.c_str());
        return 2;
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
    if (platform_) engine_->AddInputSource(platform_.get());
    if (!opt_.script.empty()) engine_->AddInputSource(&script_);
    if (opt_.monkeyRate > 0.0f) {
        monkey_ = std::make_unique<engine::MonkeyInput>(opt_.monkeyRate, opt_.seed);
        engine_->AddInputSource(monkey_.get());
    }
    // The start-up scene holds the shared services; another scene follows it at once.
    engine::World& world = engine_->GetWorld();
    if (!world.ActivateSceneNow(viaStartup_ ? kStartupScene : start_)) {
        std::fprintf(stderr, "tarvelo: cannot start: the scene was refused (see the message above)\n");
        return 1;
    }
    if (viaStartup_) world.LoadScene(start_);
    return std::nullopt;
}

bool Runner::MoreFrames() const { return (opt_.frames < 0 || frames_ < opt_.frames) && !engine_->QuitRequested(); }

void Runner::RunFrame(engine::Engine::Drawing drawing) {
    const uint64_t allocBefore = Stats::Allocations();
    const auto t0 = std::chrono::steady_clock::now();
    engine_->RunFrame(drawing);
    const auto t1 = std::chrono::steady_clock::now();
    if (opt_.stats) stats_.Record(std::chrono::duration<double>(t1 - t0).count(), Stats::Allocations() - allocBefore);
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
    if (opt_.stats) {
        if (firstShownMs_) Stats::PrintFirstShown(*firstShownMs_);
        stats_.Print(60);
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
