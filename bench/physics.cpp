// 2D physics in steady play. BM_PhysicsStep: 500 dynamic bodies, each a solid ball with a larger
// trigger around it, bouncing without gravity in a walled arena through 20 static trigger zones;
// every contact is delivered to a counting component on both objects. BM_PhysicsPile: 500 falling
// crates with triggers that land and pile on a floor. Each iteration is one fixed physics step
// (Box2D step, transform sync, contact dispatch); after a warm-up, 600 steps are measured. Both
// count heap allocations per step: operator new, and malloc as a whole (Box2D allocates with malloc).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <string>

#include "app/AllocationCounter.h"
#include "engine/app/Engine.h"
#include "engine/math/Random.h"
#include "engine/physics/Body2D.h"
#include "engine/physics/BoxShape2D.h"
#include "engine/physics/CircleShape2D.h"
#include "engine/physics/ContactInfo.h"
#include "engine/physics/EdgeShape2D.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/time/Time.h"

namespace {
std::atomic<uint64_t> gMallocs{0};
}  // namespace

// Every malloc of the process (Box2D's too) is counted on its way to the C library's allocator.
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* p, std::size_t size);
void __libc_free(void* p);
void* malloc(std::size_t size) noexcept {
    gMallocs.fetch_add(1, std::memory_order_relaxed);
    return __libc_malloc(size);
}
void* calloc(std::size_t count, std::size_t size) noexcept {
    gMallocs.fetch_add(1, std::memory_order_relaxed);
    return __libc_calloc(count, size);
}
void* realloc(void* p, std::size_t size) noexcept {
    gMallocs.fetch_add(1, std::memory_order_relaxed);
    return __libc_realloc(p, size);
}
void free(void* p) noexcept { __libc_free(p); }
}

namespace {

constexpr int kBodies = 500;
constexpr int kZones = 20;
constexpr int kWarmUp = 120;
constexpr int kMeasured = 600;
constexpr double kStep = engine::Time::kStep;

/// Counts the contacts its object hears.
class ContactCounter : public engine::Component {
public:
    static int64_t heard;
    void OnTriggerBegin(const engine::ContactInfo&) override { ++heard; }
    void OnTriggerEnd(const engine::ContactInfo&) override { ++heard; }
    void OnContactBegin(const engine::ContactInfo&) override { ++heard; }
    void OnContactEnd(const engine::ContactInfo&) override { ++heard; }
};
int64_t ContactCounter::heard = 0;

engine::Object* Inactive(engine::World& world, const std::string& name, engine::Vec3 at) {
    engine::Object* o = world.CreateObject(name);
    o->Switch(false);
    o->SetPosition(at);
    return o;
}

void Wall(engine::World& world, engine::Vec2 a, engine::Vec2 b) {
    engine::Object* o = Inactive(world, "Wall", {0, 0, 0});
    auto* edge = o->AttachComponent<engine::EdgeShape2D>();
    edge->SetPoints({a, b});
    edge->SetFriction(0.0f);
    edge->SetRestitution(1.0f);
    o->Switch(true);
}

void Measure(benchmark::State& state, engine::PhysicsSystem& physics) {
    for (int i = 0; i < kWarmUp; ++i) physics.FixedStep(kStep);
    const int64_t heardBefore = ContactCounter::heard;
    const uint64_t newsBefore = AllocationCounter::Count();
    const uint64_t mallocsBefore = gMallocs.load();
    int64_t steps = 0;
    for (auto _ : state) {
        physics.FixedStep(kStep);
        ++steps;
    }
    // Read before the counters' own map allocates.
    const uint64_t news = AllocationCounter::Count() - newsBefore;
    const uint64_t mallocs = gMallocs.load() - mallocsBefore;
    const double n = static_cast<double>(steps);
    state.counters["new/step"] = static_cast<double>(news) / n;
    state.counters["malloc/step"] = static_cast<double>(mallocs) / n;
    state.counters["contacts/step"] = static_cast<double>(ContactCounter::heard - heardBefore) / n;
    state.counters["bodies"] = static_cast<double>(physics.BodyCount());
}

void BM_PhysicsStep(benchmark::State& state) {
    engine::Engine eng;
    engine::World& world = eng.GetWorld();
    engine::PhysicsSystem* physics = eng.Find<engine::PhysicsSystem>();
    physics->SetGravity({0.0f, 0.0f});
    const float half = 20.0f;
    Wall(world, {-half, -half}, {half, -half});
    Wall(world, {half, -half}, {half, half});
    Wall(world, {half, half}, {-half, half});
    Wall(world, {-half, half}, {-half, -half});
    for (int i = 0; i < kZones; ++i) {
        engine::Object* zone = Inactive(world, "Zone " + std::to_string(i),
                                        {engine::Random::Range(-15.0f, 15.0f), engine::Random::Range(-15.0f, 15.0f), 0});
        zone->AttachComponent<engine::BoxShape2D>()->SetSize({3.0f, 3.0f});
        zone->FindComponent<engine::BoxShape2D>()->SetTrigger(true);
        zone->AttachComponent<ContactCounter>();
        zone->Switch(true);
    }
    for (int i = 0; i < kBodies; ++i) {
        engine::Object* o = Inactive(world, "Body " + std::to_string(i),
                                     {engine::Random::Range(-19.0f, 19.0f), engine::Random::Range(-19.0f, 19.0f), 0});
        auto* rb = o->AttachComponent<engine::Body2D>();
        rb->SetVelocity({engine::Random::Range(-4.0f, 4.0f), engine::Random::Range(-4.0f, 4.0f)});
        auto* ball = o->AttachComponent<engine::CircleShape2D>();
        ball->SetRadius(0.3f);
        ball->SetFriction(0.0f);
        ball->SetRestitution(1.0f);
        auto* sense = o->AttachComponent<engine::CircleShape2D>();
        sense->SetRadius(0.6f);
        sense->SetTrigger(true);
        o->AttachComponent<ContactCounter>();
        o->Switch(true);
    }
    Measure(state, *physics);
}
BENCHMARK(BM_PhysicsStep)->Unit(benchmark::kMillisecond)->Iterations(kMeasured);

void BM_PhysicsPile(benchmark::State& state) {
    engine::Engine eng;
    engine::World& world = eng.GetWorld();
    engine::PhysicsSystem* physics = eng.Find<engine::PhysicsSystem>();
    engine::Object* floor = Inactive(world, "Floor", {0, -1, 0});
    floor->AttachComponent<engine::BoxShape2D>()->SetSize({60.0f, 2.0f});
    floor->Switch(true);
    for (int i = 0; i < kBodies; ++i) {
        engine::Object* o = Inactive(world, "Crate " + std::to_string(i),
                                     {static_cast<float>(i % 50) - 25.0f, 1.0f + static_cast<float>(i / 50) * 1.2f, 0});
        o->AttachComponent<engine::Body2D>();
        o->AttachComponent<engine::BoxShape2D>()->SetSize({0.8f, 0.8f});
        auto* sense = o->AttachComponent<engine::CircleShape2D>();
        sense->SetRadius(0.5f);
        sense->SetTrigger(true);
        o->AttachComponent<ContactCounter>();
        o->Switch(true);
    }
    Measure(state, *physics);
}
BENCHMARK(BM_PhysicsPile)->Unit(benchmark::kMillisecond)->Iterations(kMeasured);

}  // namespace

BENCHMARK_MAIN();
