// Animation in steady play. BM_Animations: 200 animation controllers, each looping a one-second
// clip with 3 curves (a child's position.y and scale.x, the object's rotation.z) and one event,
// at a spread of speeds. BM_Tweens: 200 objects, each running a sequence of two moves that
// starts itself again from its completion. Each iteration is one animation step of a 1/60 s
// frame; both count heap allocations per step.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "app/AllocationCounter.h"
#include "engine/animation/Animation.h"
#include "engine/animation/AnimationController.h"
#include "engine/animation/AnimationSystem.h"
#include "engine/animation/Tween.h"
#include "engine/animation/TweenSystem.h"
#include "engine/app/Engine.h"
#include "engine/core/Registry.h"

namespace {

constexpr int kCount = 200;

const char* const kController = R"({
  "states": [ {"name": "Bob", "clip": "bob", "loop": true} ],
  "clips": [ {"name": "bob", "length": 1,
    "curves": [
      {"path": "Body", "property": "position.y", "keys": [[0, 0], [0.5, 0.3], [1, 0]]},
      {"path": "Body", "property": "scale.x", "keys": [[0, 1], [0.5, 1.1], [1, 1]]},
      {"path": "", "property": "rotation.z", "keys": [[0, -5], [0.5, 5], [1, -5]]}
    ],
    "events": [ {"time": 0.5, "operation": "Beat"} ] } ] })";

// Receives the clip's event.
class BenchBeat : public engine::Component {
public:
    static int64_t beats;
    void Beat() { ++beats; }
    static void Describe(engine::TypeBuilder<BenchBeat>& b) { b.Operation("Beat", &BenchBeat::Beat); }
};
int64_t BenchBeat::beats = 0;

// Sends its object back and forth for ever with a sequence of two moves.
struct Shuttle {
    engine::Object* object = nullptr;
    float offset = 0.0f;
    void Start() {
        engine::Tween s = engine::Tween::Sequence();
        s.Append(engine::Tween::Move(*object, {offset, 1.0f, 0.0f}, 0.25f))
            .Append(engine::Tween::Move(*object, {offset, -1.0f, 0.0f}, 0.25f, engine::Ease::OutBack))
            .OnComplete([this] { Start(); });
    }
};

void BM_Animations(benchmark::State& state) {
    engine::Engine eng;
    std::string error;
    std::shared_ptr<const engine::AnimationController> controller =
        engine::AnimationController::Parse("bench", "controllers/bench.json", kController, error);
    if (!controller) {
        state.SkipWithError(error.c_str());
        return;
    }
    for (int i = 0; i < kCount; ++i) {
        engine::Object* o = eng.GetWorld().CreateObject("Animated " + std::to_string(i));
        eng.GetWorld().CreateObject("Body", o);
        o->AttachComponent<BenchBeat>();
        auto* a = o->AttachComponent<engine::Animation>();
        a->speed = 0.5f + static_cast<float>(i % 7) * 0.25f;
        a->SetController(controller);
    }
    eng.RunFrames(120);  // warm up: curve targets found, every clip looped
    engine::AnimationSystem* animation = eng.Find<engine::AnimationSystem>();
    const int64_t beatsBefore = BenchBeat::beats;
    const uint64_t before = AllocationCounter::Count();
    int64_t frames = 0;
    for (auto _ : state) {
        animation->Animate();
        ++frames;
    }
    state.counters["allocs/frame"] = static_cast<double>(AllocationCounter::Count() - before) / static_cast<double>(frames);
    state.counters["events/frame"] =
        static_cast<double>(BenchBeat::beats - beatsBefore) / static_cast<double>(frames);
    state.counters["animations"] = static_cast<double>(animation->AnimationCount());
}
BENCHMARK(BM_Animations)->Unit(benchmark::kMicrosecond);

void BM_Tweens(benchmark::State& state) {
    engine::Engine eng;
    std::vector<Shuttle> shuttles(kCount);
    for (int i = 0; i < kCount; ++i) {
        shuttles[static_cast<size_t>(i)].object = eng.GetWorld().CreateObject("Moved " + std::to_string(i));
        shuttles[static_cast<size_t>(i)].offset = static_cast<float>(i) * 0.01f;
        shuttles[static_cast<size_t>(i)].Start();
    }
    eng.RunFrames(120);  // warm up: every sequence restarted a few times, the pool at its size
    engine::TweenSystem* tweens = eng.Find<engine::TweenSystem>();
    const uint64_t before = AllocationCounter::Count();
    int64_t frames = 0;
    for (auto _ : state) {
        tweens->Animate();
        ++frames;
    }
    state.counters["allocs/frame"] = static_cast<double>(AllocationCounter::Count() - before) / static_cast<double>(frames);
    state.counters["sequences"] = static_cast<double>(engine::Tween::ActiveCount());
}
BENCHMARK(BM_Tweens)->Unit(benchmark::kMicrosecond);

}  // namespace

ENGINE_REGISTER_COMPONENT(BenchBeat, "Bench.Beat");

BENCHMARK_MAIN();
