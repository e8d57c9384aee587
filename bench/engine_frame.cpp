// The engine's frame cost on a fixed workload: 1,000 per-frame steps, 200 timed routines
// waiting 0.05 s, 100 repeating calls every 0.1 s. Also counts heap allocations per frame.
#include <benchmark/benchmark.h>

#include "app/AllocationCounter.h"
#include "engine/app/Engine.h"
#include "testbed/components/BenchWorkload.h"

static void BM_EngineFrame(benchmark::State& state) {
    engine::Engine eng;
    bench::BenchComponents::ResetCounters();
    engine::Object* root = eng.GetWorld().CreateObject("Bench");
    bench::BenchComponents::Build(*root, 1000, 200, 100);
    eng.RunFrames(120);  // warm up: first frames, routine frames, delayed-call slots
    const uint64_t before = AllocationCounter::Count();
    int64_t frames = 0;
    for (auto _ : state) {
        eng.RunFrame();
        ++frames;
    }
    state.counters["allocs/frame"] = static_cast<double>(AllocationCounter::Count() - before) / static_cast<double>(frames);
    state.counters["ns/component"] = benchmark::Counter(static_cast<double>(frames) * 1300.0,
                                                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_EngineFrame)->Unit(benchmark::kMicrosecond);

// A workload's whole life: n each of movers, waiters and repeaters made, 8 frames played (a
// routine resume and a repeating call included), then destroyed. It should grow with n:
// teardown finds each component's update slot, routines and delayed calls without a search.
static void BM_WorkloadLifetime(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    engine::Engine eng;
    for (auto _ : state) {
        engine::Object* root = eng.GetWorld().CreateObject("Bench");
        bench::BenchComponents::Build(*root, n, n, n);
        eng.RunFrames(8);
        eng.GetWorld().Destroy(root);
        eng.RunFrame();
    }
    state.SetComplexityN(n);
}
BENCHMARK(BM_WorkloadLifetime)->RangeMultiplier(4)->Range(1000, 16000)->Unit(benchmark::kMillisecond)->Complexity();

BENCHMARK_MAIN();
