// The screen effects' cost: the leak-repair scene drawn at 540x960 (a window when DISPLAY is set,
// SDL's offscreen driver otherwise), with its own effect stack, with none, with each effect
// alone at its defaults (the wind with the scene's trees and mask) and with the demo scene's
// three (sine wave, under water, light rays). Each frame is the engine's whole frame and the
// GPU's work on it (glFinish). Counters: the frame's p99 and its mean in milliseconds.
//
//   LP_NUM_THREADS=2 build/release/bench/bench_effects
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/AllocationCounter.h"
#include "effects/LightRaysEffect.h"
#include "effects/MaskedWindEffect.h"
#include "effects/SineWave.h"
#include "effects/UnderWaterEffect.h"
#include "engine/app/Engine.h"
#include "engine/core/World.h"
#include "engine/data/KeyValueStore.h"
#include "engine/platform/sdl/GlWindow.h"
#include "engine/render/PostProcessStack.h"

namespace {

enum Stack : int { SceneOwn, NoEffects, LightRays, MaskedWind, Sine, UnderWater, DemoThree };

std::unique_ptr<engine::PostProcessEffectSettings> Wind() {
    auto w = std::make_unique<Kestro::Shaders::MaskedWindEffect>();
    w->Mask.value = "Valvebash/windMask";
    w->Image.value = "Valvebash/windTrees";
    return w;
}

void BM_ValvebashEffects(benchmark::State& state) {
    const std::string store =
        (std::filesystem::temp_directory_path() / ("tarvelo-bench-effects-" + std::to_string(::getpid()))).string();
    engine::KeyValueStore::SetDirectory(store);
    engine::GlWindow window;
    engine::WindowOptions options;
    options.preferOffscreenDriver = std::getenv("DISPLAY") == nullptr;
    options.vsync = false;
    std::string error;
    if (!window.Open(options, error)) {
        state.SkipWithError(("no OpenGL ES window: " + error).c_str());
        return;
    }
    engine::EngineConfig config;
    config.headless = false;  // draw and present every frame
    auto eng = std::make_unique<engine::Engine>(config);
    if (!eng->GetWorld().ActivateSceneNow("Valvebash")) {
        state.SkipWithError("the leak-repair scene was refused");
        return;
    }
    auto* stack = eng->GetWorld().FindObject("Main Camera")->FindComponent<engine::PostProcessStack>();
    if (!stack) {
        state.SkipWithError("the leak-repair camera has no PostProcessStack");
        return;
    }
    const auto which = static_cast<Stack>(state.range(0));
    if (which != SceneOwn) stack->effects.clear();
    switch (which) {
        case LightRays: stack->effects.push_back(std::make_unique<Kestro::Shaders::LightRaysEffect>()); break;
        case MaskedWind: stack->effects.push_back(Wind()); break;
        case Sine: stack->effects.push_back(std::make_unique<Kestro::Shaders::SineWave>()); break;
        case UnderWater: stack->effects.push_back(std::make_unique<Kestro::Shaders::UnderWaterEffect>()); break;
        case DemoThree:
            stack->effects.push_back(std::make_unique<Kestro::Shaders::SineWave>());
            stack->effects.push_back(std::make_unique<Kestro::Shaders::UnderWaterEffect>());
            stack->effects.push_back(std::make_unique<Kestro::Shaders::LightRaysEffect>());
            break;
        default: break;
    }
    // No effects at all: the stack off, so the frame draws straight into the window.
    if (which == NoEffects) stack->SetEnabled(false);
    auto frame = [&] {
        eng->RunFrame();
        glFinish();
    };
    for (int i = 0; i < 60; ++i) frame();  // textures, shaders and materials made
    std::vector<double> ms;
    ms.reserve(100000);
    uint64_t allocations = 0;
    for (auto _ : state) {
        const uint64_t before = AllocationCounter::Count();
        const auto t0 = std::chrono::steady_clock::now();
        frame();
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
        allocations += AllocationCounter::Count() - before;
    }
    std::vector<double> sorted = ms;
    std::sort(sorted.begin(), sorted.end());
    double sum = 0.0;
    for (double v : ms) sum += v;
    state.counters["p99_ms"] = sorted[std::min(sorted.size() - 1, sorted.size() * 99 / 100)];
    state.counters["mean_ms"] = sum / static_cast<double>(ms.size());
    state.counters["allocs/frame"] = static_cast<double>(allocations) / static_cast<double>(ms.size());
    eng.reset();
    window.Close();
    std::error_code ec;
    std::filesystem::remove_all(store, ec);
}

}  // namespace

// 0: the scene's own stack (masked wind); 1: no effects; 2 to 5: light rays, masked wind,
// sine wave, under water alone; 6: the demo scene's three.
BENCHMARK(BM_ValvebashEffects)
    ->ArgName("stack")
    ->DenseRange(0, 6)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(2.0);
BENCHMARK_MAIN();
