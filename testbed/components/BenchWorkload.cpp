/*
 * Generates a fixed load of per-frame updates, timed routines and repeating calls, and verifies
 * how often each ran. BenchComponents clears the static counters and creates one child object per
 * worker in OnCreate; the workers then add to those counters on their own while it counts frames.
 * In OnDestroy it derives the expected totals from the frame and worker counts, logs both and sets
 * exit code 1 if they differ.
 */
#include "testbed/components/BenchWorkload.h"

#include <cstdio>
#include <string>

#include "engine/app/Engine.h"
#include "engine/core/World.h"
#include "engine/data/Log.h"
#include "engine/time/Time.h"

namespace bench {

ENGINE_REGISTER_COMPONENT(BenchMover, "Bench.Mover");
ENGINE_REGISTER_COMPONENT(BenchWaiter, "Bench.Waiter");
ENGINE_REGISTER_COMPONENT(BenchRepeater, "Bench.Repeater");
ENGINE_REGISTER_COMPONENT(BenchComponents, "Bench.Components");

int64_t BenchMover::steps = 0;
int64_t BenchWaiter::resumes = 0;
int64_t BenchRepeater::calls = 0;

void BenchMover::OnUpdate() {
    ++steps;
    travelled += engine::Time::DeltaTime();
    engine::Vec3 p = GetObject().LocalPosition();
    p.x = travelled;
    GetObject().SetLocalPosition(p);
}

void BenchWaiter::OnFirstFrame() { StartRoutine(Loop()); }

engine::Routine BenchWaiter::Loop() {
    for (;;) {
        co_await engine::Wait(0.05);
        ++resumes;
        // Halving before adding keeps the value bounded however long the run lasts: from 0 it goes
        // 1, 1.5, 1.75 and on towards 2.
        value = value * 0.5f + 1.0f;
    }
}

// CallRepeating finds Tick by this name, so the string here and the one in OnFirstFrame must
// match.
void BenchRepeater::Describe(engine::TypeBuilder<BenchRepeater>& b) { b.Operation("Tick", &BenchRepeater::Tick); }

void BenchRepeater::OnFirstFrame() { CallRepeating("Tick", 0.1, 0.1); }

namespace {
// Each kind of worker is one object: ten times the bench's own workload at most.
constexpr int kMostWorkers = 10000;

void CheckWorkload(const BenchComponents& b, engine::ValidationReport& report) {
    const std::pair<const char*, int> counts[] = {{"movers", b.movers}, {"waiters", b.waiters}, {"repeaters", b.repeaters}};
    for (const auto& [field, n] : counts) {
        // Zero is allowed and simply leaves that kind of worker out.
        if (n < 0 || n > kMostWorkers) {
            report.Fail(field, "must be 0 to " + std::to_string(kMostWorkers) + ", found " + std::to_string(n));
        }
    }
}
}  // namespace

void BenchComponents::Describe(engine::TypeBuilder<BenchComponents>& b) {
    b.Field("movers", &BenchComponents::movers).Field("waiters", &BenchComponents::waiters).Field("repeaters", &BenchComponents::repeaters);
    b.Validate(&CheckWorkload);
}

void BenchComponents::ResetCounters() {
    BenchMover::steps = 0;
    BenchWaiter::resumes = 0;
    BenchRepeater::calls = 0;
}

void BenchComponents::Build(engine::Object& root, int movers, int waiters, int repeaters) {
    engine::World& w = engine::World::Current();
    for (int i = 0; i < movers; ++i) w.CreateObject("Mover", &root)->AttachComponent<BenchMover>();
    for (int i = 0; i < waiters; ++i) w.CreateObject("Waiter", &root)->AttachComponent<BenchWaiter>();
    for (int i = 0; i < repeaters; ++i) w.CreateObject("Repeater", &root)->AttachComponent<BenchRepeater>();
}

void BenchComponents::OnCreate() {
    // Must come before any worker runs, since the totals are static and would otherwise still hold
    // those of an earlier run.
    ResetCounters();
    Build(GetObject(), movers, waiters, repeaters);
}

void BenchComponents::OnFirstFrame() { firstFrame_ = engine::Time::FrameCount(); }

void BenchComponents::OnUpdate() { ++frames_; }

void BenchComponents::OnDestroy() {
    // Every worker started in the same first frame as this manager.
    const int64_t f = frames_;
    const int64_t expectSteps = f * movers;
    // The first frame only starts the wait, hence f - 1: after 61 frames each waiter has resumed
    // 60 / 3 = 20 times. The test on f keeps a run without frames at 0.
    const int64_t expectResumes = (f > 0 ? (f - 1) / 3 : 0) * waiters;  // every 3 frames
    // Same reasoning with twice the period: 61 frames give 60 / 6 = 10 calls per repeater.
    const int64_t expectCalls = (f > 0 ? (f - 1) / 6 : 0) * repeaters;   // every 6 frames
    const bool ok = BenchMover::steps == expectSteps && BenchWaiter::resumes == expectResumes &&
                    BenchRepeater::calls == expectCalls;
    char line[256];
    std::snprintf(line, sizeof(line),
                  "bench_components: frames %lld, per-frame steps %lld (expected %lld), routine resumes %lld (expected %lld), "
                  "repeating calls %lld (expected %lld): %s",
                  static_cast<long long>(f), static_cast<long long>(BenchMover::steps), static_cast<long long>(expectSteps),
                  static_cast<long long>(BenchWaiter::resumes), static_cast<long long>(expectResumes),
                  static_cast<long long>(BenchRepeater::calls), static_cast<long long>(expectCalls), ok ? "ok" : "MISMATCH");
    std::printf("%s\n", line);
    engine::Log::Write(line);
    if (!ok) {
        if (engine::Engine* e = engine::Engine::Current()) e->SetExitCode(1);
    }
}

}  // namespace bench
