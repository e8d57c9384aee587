// The renderer on a busy frame at 540x960: a full-screen background, 2,000 small sprites
// in four sorting orders and eight textures, 50 text labels and 4 full-screen passes.
//  - BM_RenderFrame: one frame (simulation, drawing, present, glFinish) in this process,
//    on an OpenGL ES window of SDL's offscreen driver; with labels that stay, and with
//    ten labels changing every frame.
//  - BM_ColdStart: the runner from exec to its first shown frame (its log line) and to its exit.
//  - BM_PeakMemory: the runner's peak resident memory over 300 frames.
// The scene is written to a temporary asset folder (the game's shaders linked in) and draws with
// the game's art and the test bed's (its demo sprites and shaders), so the runner timed is the
// test bed's, reading the same folder through TARVELO_ASSETS.
//
//   LP_NUM_THREADS=2 build/release/bench/bench_render
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/AllocationCounter.h"
#include "engine/app/Engine.h"
#include "engine/core/World.h"
#include "engine/platform/sdl/GlWindow.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/SceneLoader.h"
#include "engine/ui/Text.h"

#include "PeakMemory.h"

extern char** environ;

namespace {

constexpr int kSprites = 2000;
constexpr int kLabels = 50;
constexpr int kPasses = 4;

/// A small fixed generator so the scene is the same at every run.
struct Lcg {
    uint32_t state = 12345;
    float Next() {
        state = state * 1664525u + 1013904223u;
        return static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
    }
};

/// The asset folder of the bench scenes: the game's shaders linked in, the pass materials. The
/// test bed's folder (demo sprites and shaders) is searched after it.
const std::string& BenchAssets() {
    static const std::string dir = [] {
        engine::SceneLoader::AddAssetRoot(TARVELO_TESTBED_ASSET_DIR, TARVELO_TESTBED_GENERATED_DIR);
        const std::string real = engine::SceneLoader::AssetDir();
        const std::string d =
            (std::filesystem::temp_directory_path() / ("tarvelo-bench-render-" + std::to_string(::getpid()))).string();
        std::filesystem::remove_all(d);
        std::filesystem::create_directories(d + "/scenes");
        std::filesystem::create_directories(d + "/data");
        std::filesystem::create_directory_symlink(real + "/shaders", d + "/shaders");
        const char* passes[kPasses] = {
            R"({"type": "Material", "shader": "Demo/Wave", "floats": {"_Amplitude": 0.003, "_Frequency": 3}})",
            R"({"type": "Material", "shader": "Demo/Vignette", "color": [1, 0.9, 0.8, 1], "floats": {"_Strength": 0.4}})",
            R"({"type": "Material", "shader": "Copy"})",
            R"({"type": "Material", "shader": "Demo/Wave", "floats": {"_Amplitude": 0.002, "_Frequency": 5}})"};
        for (int i = 0; i < kPasses; ++i) std::ofstream(d + "/data/BenchPass" + std::to_string(i) + ".json") << passes[i];
        return d;
    }();
    return dir;
}

/// Writes the scene "bench_render_<sprites>_<labels>_<passes>" (if new); returns its name.
std::string BenchScene(int spriteCount, int labelCount, int passCount) {
    const std::string name = "bench_render_" + std::to_string(spriteCount) + "_" + std::to_string(labelCount) + "_" +
                             std::to_string(passCount);
    const std::string path = BenchAssets() + "/scenes/" + name + ".json";
    if (std::filesystem::exists(path)) return name;
    const char* sprites[] = {"Demo/particle",       "Valvebash/droplet", "Valvebash/dirt", "Valvebash/stone",
                             "Valvebash/stuntStar", "Valvebash/spark",   "Demo/white",     "Demo/ball"};
    const float scales[] = {1.0f, 0.8f, 0.8f, 0.9f, 0.7f, 0.4f, 3.0f, 0.3f};
    Lcg rng;
    std::string passList;
    for (int i = 0; i < passCount; ++i) passList += std::string(i ? ", " : "") + "\"BenchPass" + std::to_string(i) + "\"";
    std::string s = R"({"objects": [
  {"name": "Main Camera", "position": [0, 0, -10], "components": [
    {"type": "Camera", "backgroundColor": [0.2, 0.3, 0.4, 1]},
    {"type": "PostProcessStack", "passes": [)" + passList + R"(]}]},
  {"name": "Background", "components": [{"type": "Sprite", "sprite": "Valvebash/background", "sortingLayer": -1}]})";
    for (int i = 0; i < spriteCount; ++i) {
        const int k = static_cast<int>(rng.Next() * 8.0f) % 8;
        const float x = (rng.Next() - 0.5f) * 5.4f;
        const float y = (rng.Next() - 0.5f) * 9.6f;
        const float turn = rng.Next() * 360.0f;
        s += ",\n  {\"name\": \"S" + std::to_string(i) + "\", \"position\": [" + std::to_string(x) + ", " +
             std::to_string(y) + ", 0], \"rotation\": [0, 0, " + std::to_string(turn) + "], \"scale\": [" +
             std::to_string(scales[k]) + ", " + std::to_string(scales[k]) +
             ", 1], \"components\": [{\"type\": \"Sprite\", \"sprite\": \"" + sprites[k] +
             "\", \"sortingOrder\": " + std::to_string(i % 4) + "}]}";
    }
    s += R"(,
  {"name": "HUD", "components": [{"type": "Canvas"}], "children": [)";
    for (int i = 0; i < labelCount; ++i) {
        const int col = i % 5;
        const int row = i / 5;
        s += std::string(i ? "," : "") + "\n    {\"name\": \"L" + std::to_string(i) +
             "\", \"components\": [{\"type\": \"Placement\", \"anchorMin\": [0, 0], \"anchorMax\": [0, 0], \"pivot\": [0, 0], "
             "\"anchoredPosition\": [" + std::to_string(8 + col * 106) + ", " + std::to_string(40 + row * 90) +
             "], \"sizeDelta\": [100, 40]}, {\"type\": \"Text\", \"text\": \"Label " + std::to_string(i) +
             "\", \"fontSize\": 18, \"alignment\": \"MiddleCenter\"}]}";
    }
    s += "]}\n]}\n";
    std::ofstream(path) << s;
    return name;
}

/// The test bed's runner beside this program: <build>/bench/bench_render -> <build>/testbed/tarvelo_testbed.
std::string Runner() {
    if (const char* env = std::getenv("TARVELO_BIN")) return env;
    std::error_code ec;
    const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return (self.parent_path().parent_path() / "testbed" / "tarvelo_testbed").string();
}

/// What one run of the runner on the bench scene showed.
struct RunnerRun {
    int status = -1;
    double seconds = 0.0;     // exec to exit
    double firstFrameMs = -1;  // from its log: start to the first frame shown
    long peakKb = 0;
};

/// Runs the runner on the bench scene for some frames.
RunnerRun RunRunner(int frames) {
    RunnerRun run;
    const std::string bin = Runner();
    const std::string log = BenchAssets() + "/runner.log";
    std::vector<std::string> args = {bin, "--scene", BenchScene(kSprites, kLabels, kPasses), "--frames",
                                     std::to_string(frames), "--log", log};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> envText = {"TARVELO_ASSETS=" + BenchAssets()};
    if (!std::getenv("SDL_VIDEODRIVER")) envText.push_back("SDL_VIDEODRIVER=offscreen");
    if (!std::getenv("SDL_AUDIODRIVER")) envText.push_back("SDL_AUDIODRIVER=dummy");
    std::vector<char*> envp;
    for (auto& e : envText) envp.push_back(e.data());
    for (char** e = environ; *e; ++e) envp.push_back(*e);
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const auto t0 = std::chrono::steady_clock::now();
    const int spawned = posix_spawn(&pid, bin.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return run;
    int status = 0;
    for (;;) {
        run.peakKb = std::max(run.peakKb, PeakKb(pid));
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid) break;
        usleep(2000);
    }
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream in(log);
    std::string line;
    while (std::getline(in, line)) {
        const auto at = line.find("first frame shown ");
        if (at != std::string::npos) run.firstFrameMs = std::strtod(line.c_str() + at + 18, nullptr);
    }
    return run;
}

/// An engine drawing the bench scene into an offscreen-driver window at 540x960.
struct Setup {
    engine::GlWindow window;
    std::unique_ptr<engine::Engine> engine;
    std::string error;
    bool ok = false;

    Setup(int sprites, int labels, int passes) {
        const std::string scene = BenchScene(sprites, labels, passes);
        engine::SceneLoader::SetAssetDir(BenchAssets());
        engine::WindowOptions options;
        options.preferOffscreenDriver = true;
        if (!window.Open(options, error)) return;
        engine::EngineConfig config;
        config.headless = false;  // draw and present every frame
        engine = std::make_unique<engine::Engine>(config);
        if (!engine->GetWorld().ActivateSceneNow(scene)) {
            error = "the bench scene was refused";
            return;
        }
        ok = true;
    }
    ~Setup() {
        engine.reset();
        window.Close();
    }
};

void RenderFrames(benchmark::State& state, int changingLabels) {
    Setup setup(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), static_cast<int>(state.range(2)));
    if (!setup.ok) {
        state.SkipWithError(("no OpenGL ES window: " + setup.error).c_str());
        return;
    }
    engine::Engine& eng = *setup.engine;
    std::vector<engine::Text*> labels;
    for (int i = 0; i < changingLabels; ++i) {
        labels.push_back(eng.GetWorld().FindPath("HUD/L" + std::to_string(i))->FindComponent<engine::Text>());
    }
    int64_t value = 0;
    auto frame = [&] {
        for (engine::Text* t : labels) t->SetInt(++value, "Score ");
        eng.RunFrame();
        glFinish();  // the whole frame's drawing, not just its commands
    };
    for (int i = 0; i < 60; ++i) frame();  // textures, shaders and label textures made
    uint64_t allocations = 0;
    int64_t frames = 0;
    for (auto _ : state) {
        const uint64_t before = AllocationCounter::Count();
        frame();
        allocations += AllocationCounter::Count() - before;
        ++frames;
    }
    const engine::RenderSystem* rs = eng.Find<engine::RenderSystem>();
    state.counters["fps"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);  // real time
    state.counters["draws"] = rs ? rs->LastDrawCalls() : 0;
    state.counters["quads"] = rs ? rs->LastQuads() : 0;
    state.counters["allocs/frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
}

void BM_RenderFrame(benchmark::State& state) { RenderFrames(state, 0); }
void BM_RenderFrameChangingLabels(benchmark::State& state) { RenderFrames(state, 10); }

void BM_ColdStart(benchmark::State& state) {
    BenchAssets();
    double firstFrame = 0.0;
    for (auto _ : state) {
        const RunnerRun run = RunRunner(1);
        if (run.status != 0) {
            state.SkipWithError(("the runner failed (" + Runner() + ", status " + std::to_string(run.status) + ")").c_str());
            return;
        }
        state.SetIterationTime(run.seconds);
        firstFrame += run.firstFrameMs;
    }
    // To the frame shown (to 10 ms, from the runner's log); the time above runs to the exit.
    state.counters["first_frame_ms"] = firstFrame / static_cast<double>(state.iterations());
}

void BM_PeakMemory(benchmark::State& state) {
    BenchAssets();
    long peakKb = 0;
    for (auto _ : state) {
        const RunnerRun run = RunRunner(300);
        if (run.status != 0) {
            state.SkipWithError("the runner failed");
            return;
        }
        state.SetIterationTime(run.seconds);
        peakKb = std::max(peakKb, run.peakKb);
    }
    state.counters["peak_MB"] = static_cast<double>(peakKb) / 1024.0;
}

}  // namespace

// Arguments: sprites, labels, passes. The first is the goal's scene; the others show what each part costs.
BENCHMARK(BM_RenderFrame)
    ->ArgNames({"sprites", "labels", "passes"})
    ->Args({kSprites, kLabels, kPasses})
    ->Args({kSprites, kLabels, 0})
    ->Args({kSprites, 0, 0})
    ->Args({0, kLabels, 0})
    ->Args({0, 0, kPasses})
    ->Args({0, 0, 0})
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->MinTime(2.0);
BENCHMARK(BM_RenderFrameChangingLabels)
    ->ArgNames({"sprites", "labels", "passes"})
    ->Args({kSprites, kLabels, kPasses})
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->MinTime(2.0);
BENCHMARK(BM_ColdStart)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);
BENCHMARK(BM_PeakMemory)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(2);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ec;
    std::filesystem::remove_all(BenchAssets(), ec);
    return 0;
}
