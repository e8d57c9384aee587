// The diving game at its busiest: the real scenes ("startup" for the shared services, then "Deepline"),
// the tutorial closed, the world kept moving (the three segments are carried back 20 units whenever they
// have risen 30, so the crank zone never stops them) and hazards asked for more densely than the zones
// do (every 2 s two jellyfish, two mines, a submarine and three fish: about 30 out at once, every pool
// with copies out). The diver's shape is off, so nothing ends the dive. After a warm-up of 2,000 frames each benchmark iteration is
// one frame of 1/60 s; 6,000 are measured. Counts heap allocations per frame.
#include <benchmark/benchmark.h>

#include "app/AllocationCounter.h"
#include "engine/app/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/math/Random.h"
#include "engine/physics/BoxShape2D.h"
#include "engine/scene/ObjectData.h"
#include "framework/spawning/Pool.h"
#include "games/deepline/GameManager.h"
#include "shell/HUD.h"

namespace {

using Tarvelo::Deepline::GameManager;

int32_t Out(Kestro::Utilities::Spawning::Pool* p) {
    // Copies out of the pool are the ones switched on (the pool keeps them at the scene root).
    int32_t out = 0;
    for (const auto& root : engine::World::Current().ActiveScene()->Roots()) {
        if (root->IsOn() && root->Name().find(p->objectTemplate->name) != std::string::npos) ++out;
    }
    return out;
}

void BM_DeeplineBusiest(benchmark::State& state) {
    engine::Engine eng;
    engine::Random::Seed(5);
    engine::World& world = eng.GetWorld();
    if (!world.ActivateSceneNow("startup")) {
        state.SkipWithError("startup refused");
        return;
    }
    world.LoadScene("Deepline");
    eng.RunFrames(3);
    engine::Object* managerObject = world.FindObject("Deepline");
    if (!managerObject) {
        state.SkipWithError("Deepline refused");
        return;
    }
    auto* manager = managerObject->FindComponent<GameManager>();
    eng.RunFrames(10);
    world.FindObject("HUD")->FindComponent<Tarvelo::Common::HUD>()->DisableTutorial();
    world.FindObject("Hero")->FindComponent<engine::BoxShape2D>()->SetEnabled(false);
    engine::Object* segments[3] = {world.FindObject("NewWorld"), world.FindObject("MiddleWorld"), world.FindObject("LastWorld")};
    int64_t frame = 0;
    auto step = [&] {
        if (segments[0]->Position().y > 30.0f) {
            for (engine::Object* s : segments) s->SetPosition(s->Position() + engine::Vec3{0.0f, -20.0f, 0.0f});
        }
        // The scene's own zones ask for one to three hazards and a fish every few seconds.
        if (frame % 120 == 0) manager->JellyfishEvent(2);
        if (frame % 120 == 40) manager->BombEvent(2);
        if (frame % 120 == 80) manager->SubmarineEvent(1);
        ++frame;
        eng.RunFrame();
    };
    for (int i = 0; i < 2000; ++i) step();
    uint64_t allocations = 0, framesWithAny = 0;
    int32_t mostOut = 0;
    for (auto _ : state) {
        const uint64_t a = AllocationCounter::Count();
        step();
        const uint64_t made = AllocationCounter::Count() - a;
        allocations += made;
        framesWithAny += made ? 1 : 0;
        if (frame % 60 == 30) {
            state.PauseTiming();
            const int32_t out = Out(manager->jellyfishPool.get()) + Out(manager->bombsPool.get()) +
                                Out(manager->submarinesPool.get()) + Out(manager->fishPool.get());
            mostOut = out > mostOut ? out : mostOut;
            state.ResumeTiming();
        }
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["allocs/frame"] = static_cast<double>(allocations) / n;
    state.counters["frames_with_allocs"] = static_cast<double>(framesWithAny);
    state.counters["most_hazards_out"] = mostOut;
    state.counters["copies"] = manager->jellyfishPool->Size() + manager->bombsPool->Size() +
                               manager->submarinesPool->Size() + manager->fishPool->Size();
    state.counters["ended"] = manager->Ended() ? 1 : 0;
    world.Clear();
}
BENCHMARK(BM_DeeplineBusiest)->Iterations(6000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
