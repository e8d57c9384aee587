#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Registry.h"

namespace bench {

/// Per-frame step: adds the delta to a float and sets the object's x from it.
class BenchMover : public engine::Component {
public:
    static int64_t steps;
    float travelled = 0.0f;

protected:
    void OnUpdate() override;
};

/// A timed routine that loops "wait 0.05 s of game time, then a small update".
class BenchWaiter : public engine::Component {
public:
    static int64_t resumes;
    float value = 0.0f;

protected:
    void OnFirstFrame() override;

private:
    engine::Routine Loop();
};

/// A repeating call every 0.1 s that increments a counter.
class BenchRepeater : public engine::Component {
public:
    static int64_t calls;
    void Tick() { ++calls; }
    static void Describe(engine::TypeBuilder<BenchRepeater>& b);

protected:
    void OnFirstFrame() override;
};

/// Builds the engine workload (1,000 movers, 200 routines, 100 repeating calls) and, when the
/// run ends, checks the counters against the frames that ran and prints them.
class BenchComponents : public engine::Component {
public:
    int movers = 1000;
    int waiters = 200;
    int repeaters = 100;
    static void Describe(engine::TypeBuilder<BenchComponents>& b);
    /// Makes the workload under `root` (also used by the Google Benchmark program).
    static void Build(engine::Object& root, int movers, int waiters, int repeaters);
    static void ResetCounters();

protected:
    void OnCreate() override;
    void OnFirstFrame() override;
    void OnUpdate() override;
    void OnDestroy() override;

private:
    int64_t frames_ = 0;
    int64_t firstFrame_ = 0;
};

}  // namespace bench
