#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Registry.h"
#include "engine/math/Vec2.h"
#include "engine/time/Routine.h"

namespace engine {
class Object;
class Text;
}  // namespace engine

namespace Kestro::Utilities::Spawning {
class Pool;
}

namespace bench {

/// Runs the arcade workload: every `spawnPeriod` seconds (a timed routine) shows a random hidden
/// enemy from one of the pools at a random free area and hides it `showTime` seconds later (a
/// delayed call); every `queryEvery`
/// frames asks the 2D physics what lies at a random area; every `labelEvery` frames changes the
/// text of every label. When the run ends, checks its counters (shows, hides, query hits,
/// label changes, enemy steps and trigger entries, tween loops) against the frames that ran,
/// prints them, and sets the exit code to 1 on a mismatch.
class BenchArcadeManager : public engine::Component {
public:
    /// One pool per enemy kind.
    std::vector<engine::Ref<Kestro::Utilities::Spawning::Pool>> pools;
    /// The trigger areas are the children of this object.
    engine::Ref<engine::Object> areas;
    /// The text labels are below this object.
    engine::Ref<engine::Object> labels;
    /// The tweened sprites (with Bench.ArcadeTweener) are below this object.
    engine::Ref<engine::Object> movers;
    float spawnPeriod = 0.3f;
    float showTime = 1.2f;
    int32_t queryEvery = 10;
    int32_t labelEvery = 30;
    /// World z of a shown enemy: in front of the areas, so a point query finds it first.
    float enemyDepth = -0.5f;

    static void Describe(engine::TypeBuilder<BenchArcadeManager>& b);

protected:
    void OnCreate() override;
    void OnFirstFrame() override;
    void OnUpdate() override;
    void OnDestroy() override;

private:
    struct Slot {
        engine::Vec2 center{};
        engine::Ref<engine::Object> area;
        engine::Ref<engine::Object> occupant;
        int32_t pool = -1;
    };

    static void Check(const BenchArcadeManager& m, engine::ValidationReport& report);
    engine::Routine Spawner();
    void Spawn();
    /// The delayed call after every show: hides the enemy shown longest ago.
    void HideOldest();
    void Query();
    void UpdateLabels();
    /// Prints the counters against what the frames that ran call for; false on a mismatch.
    bool Report() const;

    std::vector<Slot> slots_;
    std::vector<int32_t> outPerPool_;
    /// Slots in the order they were filled (a ring of slots_.size()).
    std::vector<int32_t> shown_;
    size_t shownHead_ = 0;
    size_t shownCount_ = 0;
    std::vector<engine::Ref<engine::Text>> labels_;
    std::vector<std::string> prefixes_;
    std::vector<float> tweenLegs_;
    int32_t out_ = 0;
    int64_t frames_ = 0;
    int64_t shows_ = 0;
    int64_t hides_ = 0;
    int64_t failedShows_ = 0;
    int64_t showsBeforeFrame_ = 0;
    int64_t queries_ = 0;
    int64_t queryHits_ = 0;
    int64_t queryAreas_ = 0;
    int64_t queryWrong_ = 0;
    int64_t labelRounds_ = 0;
    int64_t labelChanges_ = 0;
    int64_t expectedEnemySteps_ = 0;
    int32_t maxOut_ = 0;
};

}  // namespace bench
