// The whac-a-mole driver in steady play: 12 spots, 4 enemy kinds (one pool each), default
// tuning, enemies that free their spot when they hide (as the thieves do), a manager that
// releases at once and checks the wave when one switches off, and a tap on an enemy every
// 20 frames. After a warm-up of 40,000 frames (every kind in use, the pools grown), each
// benchmark iteration is one frame; 10,000 frames are measured. Counts heap allocations, and
// apart those of frames in which a pool had to make one more copy (a rare new peak of one kind).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "app/AllocationCounter.h"
#include "basegames/whacamole/Spot.h"
#include "basegames/whacamole/WhacAmoleBehaviour.h"
#include "basegames/whacamole/WhacAmoleCore.h"
#include "basegames/whacamole/WhacAmoleEnemy.h"
#include "engine/app/Engine.h"
#include "engine/math/Random.h"
#include "engine/scene/SceneLoader.h"
#include "framework/spawning/Pool.h"

namespace {

using Kestro::BaseGames::WhacAmole::Spot;
using Kestro::BaseGames::WhacAmole::WhacAmoleBehaviour;
using Kestro::BaseGames::WhacAmole::WhacAmoleEnemy;

WhacAmoleBehaviour* gDriver = nullptr;
int64_t gReleases = 0;

/// Frees its spot when it hides and lets the manager release the next one, like a thief.
class BenchEnemy : public WhacAmoleEnemy {
public:
    static void Describe(engine::TypeBuilder<BenchEnemy>& b) { b.Inherit<WhacAmoleEnemy>(); }
    void Activate(Spot& _spot) override {
        ++gReleases;
        WhacAmoleEnemy::Activate(_spot);
    }
    void Deactivate() override {
        Spot* s = spot.get();
        if (s && s->Enemy() == this) s->Release();
        WhacAmoleEnemy::Deactivate();
        if (gDriver) {
            gDriver->InstantInstanceEnemy();
            gDriver->CheckForWaveUpdate();
        }
    }
};
ENGINE_REGISTER_COMPONENT(BenchEnemy, "WhacBench.Enemy");

std::string WriteAssets() {
    const auto dir = std::filesystem::temp_directory_path() / ("tarvelo-bench-whac-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "templates");
    std::filesystem::create_directories(dir / "scenes");
    std::string templates;
    for (int k = 0; k < 4; ++k) {
        const std::string name = "WhacBench" + std::to_string(k);
        std::ofstream(dir / "templates" / (name + ".json"))
            << R"({"name": ")" << name << R"(", "components": [{"type": "WhacBench.Enemy", "activeTime": )"
            << (1.5 + 0.25 * k) << "}]}";
        templates += (k ? ", \"" : "\"") + name + "\"";
    }
    std::string objects;
    std::string spots;
    for (int i = 0; i < 12; ++i) {
        const std::string name = "Spot (" + std::to_string(i) + ")";
        objects += R"({"name": ")" + name + R"(", "position": [)" + std::to_string(i % 4) + ", " +
                   std::to_string(i / 4) + R"(, 0], "components": [{"type": "Kestro.BaseGames.WhacAmole.Spot"}]}, )";
        spots += (i ? ", \"" : "\"") + name + "\"";
    }
    std::ofstream(dir / "scenes" / "whac_bench.json")
        << R"({"objects": [)" << objects
        << R"({"name": "WhacAmole", "components": [{"type": "Kestro.BaseGames.WhacAmole.WhacAmoleBehaviour", "spots": [)"
        << spots << R"(], "enemiesTemplates": [)" << templates << "]}]}]}";
    return dir.string();
}

void TapFirstEnemy(const WhacAmoleBehaviour& driver) {
    for (const auto& s : driver.spots) {
        if (s && s->Enemy()) {
            s->Enemy()->Defeated();
            return;
        }
    }
}

int CopyCount(const WhacAmoleBehaviour& driver) {
    int copies = 0;
    for (const auto& p : driver.EnemiesPools()) copies += p->Size();
    return copies;
}

void BM_WhacAmoleDriver(benchmark::State& state) {
    const std::string previous = engine::SceneLoader::AssetDir();
    const std::string dir = WriteAssets();
    engine::SceneLoader::SetAssetDir(dir);
    {
        engine::Engine eng;
        engine::Random::Seed(42);
        if (!eng.GetWorld().ActivateSceneNow("whac_bench")) {
            state.SkipWithError("whac_bench refused");
            return;
        }
        gDriver = eng.GetWorld().FindObject("WhacAmole")->FindComponent<WhacAmoleBehaviour>();
        gDriver->StartGame();
        int64_t frame = 0;
        for (; frame < 40000; ++frame) {
            eng.RunFrame();
            if (frame % 20 == 0) TapFirstEnemy(*gDriver);
        }
        const int64_t releasesBefore = gReleases;
        const int copiesBefore = CopyCount(*gDriver);
        uint64_t allocations = 0;
        uint64_t growthAllocations = 0;
        int64_t frames = 0;
        for (auto _ : state) {
            const uint64_t a = AllocationCounter::Count();
            const int c = CopyCount(*gDriver);
            eng.RunFrame();
            if (frame++ % 20 == 0) TapFirstEnemy(*gDriver);
            const uint64_t made = AllocationCounter::Count() - a;
            allocations += made;
            if (CopyCount(*gDriver) != c) growthAllocations += made;
            ++frames;
        }
        const double n = static_cast<double>(frames);
        state.counters["allocs/frame"] = static_cast<double>(allocations) / n;
        state.counters["allocs/frame_no_growth"] = static_cast<double>(allocations - growthAllocations) / n;
        state.counters["copies_made"] = CopyCount(*gDriver) - copiesBefore;
        state.counters["copies"] = CopyCount(*gDriver);
        state.counters["releases"] = static_cast<double>(gReleases - releasesBefore);
        state.counters["level"] = gDriver->Core()->Level();
        gDriver = nullptr;
    }
    engine::SceneLoader::SetAssetDir(previous);
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_WhacAmoleDriver)->Iterations(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
