// The leak-repair game in its busiest phase: the real scenes ("startup" for the shared services,
// then "Valvebash"), a player that taps the thieves through the real touch reader and holds each
// breach until it is repaired, and a fuel bar kept from running dry so that the waves go on to the
// last phase (every thief kind, the shortest release intervals, several thieves at once, breaches
// piling up faster than one finger repairs them). After a warm-up of 4,000 frames (the last phase
// comes at about 3,000), each benchmark iteration is one frame of 1/60 s; 6,000 are measured.
// Counts heap allocations per frame, and apart those of frames in which a pool made a new copy (and
// the next frame, when the copy first animates). The player's bookkeeping is timed with the frame.
#include <benchmark/benchmark.h>

#include <vector>

#include "app/AllocationCounter.h"
#include "basegames/whacamole/Spot.h"
#include "basegames/whacamole/WhacAmoleBehaviour.h"
#include "basegames/whacamole/WhacAmoleCore.h"
#include "engine/app/Engine.h"
#include "engine/camera/Camera.h"
#include "engine/core/Object.h"
#include "engine/input/Input.h"
#include "engine/math/Random.h"
#include "framework/spawning/Pool.h"
#include "framework/tools/Bar.h"
#include "games/valvebash/Breach.h"
#include "games/valvebash/BreachPool.h"
#include "games/valvebash/Huachicolero.h"
#include "games/valvebash/ValvebashGameplay.h"
#include "shell/HUD.h"

namespace {

using Kestro::BaseGames::WhacAmole::Spot;
using Kestro::BaseGames::WhacAmole::WhacAmoleBehaviour;
using Tarvelo::Valvebash::Breach;
using Tarvelo::Valvebash::ValvebashGameplay;

constexpr int kFinger = 7;

/// A fair player: a tap on a thief every `tapEvery` frames (the first one out, at its chest); with no
/// thief out, a finger held on the first open breach until it closes (or 1.5 s, when the touch landed
/// on another breach of the same place).
class BenchPlayer : public engine::InputSource {
public:
    void Feed(int64_t frame) override {
        frame_ = frame;
        if (down_) {
            // A hold that landed on another breach of the same place gives up after a while.
            const bool holding = breach_ && breach_->IsOpen() && frame - pressed_ < 90;
            if (!holding || !tap_) {
                engine::Input::FingerUp(kFinger, at_);
                down_ = false;
                breach_ = nullptr;
            }
            return;
        }
        if (!driver_ || !camera_) return;
        // Thieves first, one tap every few frames; with none out, a hold on the first open breach.
        if (frame % tapEvery == 0) {
            for (const auto& s : driver_->spots) {
                if (s && s->Enemy() && s->Enemy()->IsActive()) {
                    Press(s->Enemy()->GetObject().Position() + engine::Vec3{0.0f, 0.8f, 0.0f});
                    tap_ = false;
                    return;
                }
            }
        }
        if (driver_->ActiveEnemies() > 0) return;
        for (engine::Object* o : breaches_) {
            Breach* b = o->FindComponent<Breach>();
            if (b && b->IsOpen() && o->IsOn()) {
                Press(o->Position() + engine::Vec3{0.0f, 0.3f, 0.0f});
                breach_ = b;
                tap_ = true;
                return;
            }
        }
    }
    void Press(engine::Vec3 world) {
        const engine::Vec3 p = camera_->WorldToScreen(world);
        at_ = {p.x, p.y};
        engine::Input::FingerDown(kFinger, at_);
        down_ = true;
        pressed_ = frame_;
    }

    WhacAmoleBehaviour* driver_ = nullptr;
    engine::Camera* camera_ = nullptr;
    std::vector<engine::Object*> breaches_;
    int tapEvery = 8;

private:
    bool down_ = false;
    bool tap_ = false;
    int64_t frame_ = 0;
    int64_t pressed_ = 0;
    Breach* breach_ = nullptr;
    engine::Vec2 at_{};
};

int gFixes = 0;
void CountFix(float) { ++gFixes; }

int ThiefCopies(const WhacAmoleBehaviour& driver) {
    int copies = 0;
    for (const auto& p : driver.EnemiesPools()) copies += p->Size();
    return copies;
}

void BM_ValvebashBusiestPhase(benchmark::State& state) {
    engine::Engine eng;
    engine::Random::Seed(5);
    engine::World& world = eng.GetWorld();
    if (!world.ActivateSceneNow("startup")) {
        state.SkipWithError("startup refused");
        return;
    }
    world.LoadScene("Valvebash");
    eng.RunFrames(3);
    engine::Object* manager = world.FindObject("Valvebash");
    if (!manager) {
        state.SkipWithError("Valvebash refused");
        return;
    }
    auto* gameplay = manager->FindComponent<ValvebashGameplay>();
    auto* pool = manager->FindComponent<Tarvelo::Valvebash::BreachPool>();
    auto* fuel = world.FindPath("GameUI/FuelBar")->FindComponent<Kestro::Tools::Bar>();
    world.FindObject("HUD")->FindComponent<Tarvelo::Common::HUD>()->DisableTutorial();
    Breach::OnLeakFixed.Subscribe(Breach::StatusEvent::Function(&CountFix));
    BenchPlayer player;
    player.driver_ = gameplay->Whacamole();
    player.camera_ = engine::Camera::Main();
    eng.AddInputSource(&player);
    // Every breach copy, in the pool or out: looked up again only when the pool has grown.
    int32_t known = -1;
    auto refresh = [&] {
        if (pool->Size() != known) {
            known = pool->Size();
            player.breaches_.clear();
            for (const auto& root : world.ActiveScene()->Roots()) {
                if (root->CompareTag("Breach")) player.breaches_.push_back(root.get());
            }
        }
        fuel->SetFillAmount(1.0f);
    };
    for (int frame = 0; frame < 4000; ++frame) {
        refresh();
        eng.RunFrame();
    }
    player.breaches_.reserve(64);
    const int thievesBefore = ThiefCopies(*gameplay->Whacamole());
    const int breachesBefore = pool->Size();
    uint64_t allocations = 0;
    uint64_t growthAllocations = 0;
    uint64_t framesWithAny = 0;
    int64_t frames = 0;
    int32_t mostOut = 0;
    int32_t mostOpen = 0;
    bool grewLastFrame = false;
    for (auto _ : state) {
        refresh();
        const int copies = ThiefCopies(*gameplay->Whacamole()) + pool->Size();
        const uint64_t a = AllocationCounter::Count();
        eng.RunFrame();
        const uint64_t made = AllocationCounter::Count() - a;
        allocations += made;
        framesWithAny += made ? 1 : 0;
        // A new copy allocates as it is made and again at its first animation step, the next frame.
        const bool grew = ThiefCopies(*gameplay->Whacamole()) + pool->Size() != copies;
        if (grew || grewLastFrame) growthAllocations += made;
        grewLastFrame = grew;
        const int32_t out = gameplay->Whacamole()->ActiveEnemies();
        mostOut = out > mostOut ? out : mostOut;
        mostOpen = gameplay->OpenBreaches() > mostOpen ? gameplay->OpenBreaches() : mostOpen;
        ++frames;
    }
    const double n = static_cast<double>(frames);
    const auto* core = gameplay->Whacamole()->Core();
    state.counters["allocs/frame"] = static_cast<double>(allocations) / n;
    state.counters["allocs/frame_no_growth"] = static_cast<double>(allocations - growthAllocations) / n;
    state.counters["frames_with_allocs"] = static_cast<double>(framesWithAny);
    state.counters["thief_copies_made"] = ThiefCopies(*gameplay->Whacamole()) - thievesBefore;
    state.counters["breach_copies_made"] = pool->Size() - breachesBefore;
    state.counters["phase"] = core->PhaseCounter();
    state.counters["most_thieves_out"] = mostOut;
    state.counters["most_breaches_open"] = mostOpen;
    state.counters["game_over"] = gameplay->IsGameOver() ? 1 : 0;
    state.counters["fixes"] = gFixes;
    eng.RemoveInputSource(&player);
    world.Clear();
}
BENCHMARK(BM_ValvebashBusiestPhase)->Iterations(6000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
