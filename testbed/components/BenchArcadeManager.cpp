/*
 * Drives a show-and-hide workload over pooled enemies and checks its own arithmetic at the end.
 * The first frame collects areas, labels and tween durations, then starts the routine that calls
 * Spawn after each wait; each successful Spawn fills an area, appends it to a ring and schedules
 * one HideOldest, which empties the area at the ring's head. OnUpdate counts frames and runs the
 * periodic queries and label changes. OnDestroy has Report recompute from the frame count what
 * each counter should hold, so timing, physics, text and tween results are all judged against one
 * number.
 */
#include "testbed/components/BenchArcadeManager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>

#include "engine/app/Engine.h"
#include "engine/core/Object.h"
#include "engine/data/Log.h"
#include "engine/math/Random.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Shape2D.h"
#include "engine/time/Time.h"
#include "engine/ui/Text.h"
#include "framework/spawning/Pool.h"
#include "testbed/components/BenchArcadeEnemy.h"
#include "testbed/components/BenchArcadeTweener.h"

namespace bench {

ENGINE_REGISTER_COMPONENT(BenchArcadeManager, "Bench.ArcadeManager");

namespace {

// Waits and tweens end at the first frame whose elapsed time reaches them within this.
constexpr double kEpsilon = 1e-6;

/// Whole frames of `step` seconds that `seconds` take: at least one, and no more than a run can
/// have (a longer time does not convert to int64).
int64_t FramesOf(double seconds, double step) {
    // The epsilon keeps a float setting from costing an extra frame: 0.3f is slightly above 0.3,
    // so with a step of 1/60 s the bare quotient is just over 18 and would round up to 19, while
    // the reduced one gives 18.
    const double n = std::ceil((seconds - kEpsilon) / step);
    // Written as a negated comparison so that NaN also ends up as one frame, along with zero and
    // negative times.
    if (!(n >= 1.0)) return 1;
    return n < 1e15 ? static_cast<int64_t>(n) : int64_t{1'000'000'000'000'000};
}

/// Frames a wait of `seconds` game seconds takes (at least one).
int64_t WaitFrames(double seconds) { return FramesOf(seconds, engine::Time::kStep); }

/// Frames a tween of `seconds` takes: it adds up the frame's float delta.
int64_t TweenFrames(double seconds) { return FramesOf(seconds, static_cast<double>(static_cast<float>(engine::Time::kStep))); }

}  // namespace

void BenchArcadeManager::Describe(engine::TypeBuilder<BenchArcadeManager>& b) {
    b.Field("pools", &BenchArcadeManager::pools).Required();
    b.Field("areas", &BenchArcadeManager::areas).Required();
    b.Field("labels", &BenchArcadeManager::labels);
    b.Field("movers", &BenchArcadeManager::movers);
    b.Field("spawnPeriod", &BenchArcadeManager::spawnPeriod);
    b.Field("showTime", &BenchArcadeManager::showTime);
    b.Field("queryEvery", &BenchArcadeManager::queryEvery);
    b.Field("labelEvery", &BenchArcadeManager::labelEvery);
    b.Field("enemyDepth", &BenchArcadeManager::enemyDepth);
    // Spawn passes this same name to CallLater, so the two strings must stay equal.
    b.Operation("HideOldest", &BenchArcadeManager::HideOldest);
    b.Validate(&BenchArcadeManager::Check);
}

void BenchArcadeManager::Check(const BenchArcadeManager& m, engine::ValidationReport& report) {
    // The negated form rejects NaN too, which a plain "<= 0" test would let through.
    if (!(m.spawnPeriod > 0.0f)) report.Fail("spawnPeriod", "must be above 0");
    if (!(m.showTime > 0.0f)) report.Fail("showTime", "must be above 0");
    // OnUpdate and Report divide by this value and by labelEvery, so zero must not get past
    // validation.
    if (m.queryEvery < 1) report.Fail("queryEvery", "must be 1 or more");
    if (m.labelEvery < 1) report.Fail("labelEvery", "must be 1 or more");
}

void BenchArcadeManager::OnCreate() {
    // The enemy and tweener totals are static and outlive a scene; without the reset a second run
    // in the same process would start from the old sums and fail the check.
    BenchArcadeEnemy::ResetCounters();
    BenchArcadeTweener::loops = 0;
}

void BenchArcadeManager::OnFirstFrame() {
    // Every object of the scene exists by now: take the areas, labels and tweeners.
    slots_.clear();
    if (engine::Object* root = areas.get()) {
        for (const auto& child : root->Children()) {
            const engine::Vec3 p = child->Position();
            Slot s;
            s.center = {p.x, p.y};
            s.area = engine::Ref<engine::Object>(child.get());
            slots_.push_back(std::move(s));
        }
    }
    // One ring entry per area is enough, because Spawn only takes an area without an occupant. The
    // -1 fillers are not read, as shownCount_ starts at 0.
    shown_.assign(slots_.size(), -1);
    outPerPool_.assign(pools.size(), 0);

    labels_.clear();
    prefixes_.clear();
    if (engine::Object* root = labels.get()) {
        std::vector<engine::Text*> found;
        root->FindComponentsInTree<engine::Text>(found, true);
        for (engine::Text* t : found) {
            labels_.emplace_back(t);
            // The text a label has at the start is kept at the same index as the label and passed
            // to SetInt on each round.
            prefixes_.push_back(t->GetText());
        }
    }
    tweenLegs_.clear();
    if (engine::Object* root = movers.get()) {
        std::vector<BenchArcadeTweener*> found;
        root->FindComponentsInTree<BenchArcadeTweener>(found, true);
        // The durations are copied so that Report can work out the expected loops without reading
        // the tweeners again.
        for (BenchArcadeTweener* t : found) tweenLegs_.push_back(t->duration);
    }
    StartRoutine(Spawner());
}

engine::Routine BenchArcadeManager::Spawner() {
    for (;;) {
        // The wait comes before the first Spawn, so nothing is shown in the first frame and the
        // n-th show falls n periods after it; Report relies on this.
        co_await engine::Wait(static_cast<double>(spawnPeriod));
        Spawn();
    }
}

// Picks a free area and then a pool with a copy to spare, and changes no bookkeeping except the
// failure count until both are found.
void BenchArcadeManager::Spawn() {
    // A random free area: from a random one on, the first without an enemy.
    const int32_t areaCount = static_cast<int32_t>(slots_.size());
    int32_t slot = -1;
    if (areaCount > 0) {
        const int32_t start = engine::Random::Range(0, areaCount);
        for (int32_t i = 0; i < areaCount && slot < 0; ++i) {
            // Wraps round so that each area is tried once: with 5 areas and start 3 the order is
            // 3, 4, 0, 1, 2.
            const int32_t s = (start + i) % areaCount;
            if (!slots_[static_cast<size_t>(s)].occupant) slot = s;
        }
    }
    // A hidden enemy of a random kind: from a random pool on, the first with a free copy.
    const int32_t kinds = static_cast<int32_t>(pools.size());
    engine::Object* enemy = nullptr;
    int32_t pool = -1;
    if (slot >= 0 && kinds > 0) {
        const int32_t first = engine::Random::Range(0, kinds);
        for (int32_t i = 0; i < kinds && !enemy; ++i) {
            const int32_t k = (first + i) % kinds;
            Kestro::Utilities::Spawning::Pool* p = pools[static_cast<size_t>(k)].get();
            // outPerPool_ holds this manager's own count of copies in use, so an exhausted pool is
            // passed over without asking it for an object.
            if (!p || outPerPool_[static_cast<size_t>(k)] >= p->Size()) continue;
            try {
                enemy = p->GetObject();
            } catch (const std::exception&) {
                // A pool that throws is treated like one with nothing to give, and the loop goes
                // on to the next kind.
                enemy = nullptr;
            }
            if (enemy) pool = k;
        }
    }
    if (!enemy) {
        // A single failed show is enough to make Report return false.
        ++failedShows_;
        return;
    }
    Slot& s = slots_[static_cast<size_t>(slot)];
    // Position and area index are set before the object is switched on, so it does not become
    // active at the place of its previous showing.
    enemy->SetPosition({s.center.x, s.center.y, enemyDepth});
    if (auto* e = enemy->FindComponent<BenchArcadeEnemy>()) e->area = slot;
    enemy->Switch(true);
    s.occupant = engine::Ref<engine::Object>(enemy);
    s.pool = pool;
    ++outPerPool_[static_cast<size_t>(pool)];
    ++out_;
    ++shows_;
    maxOut_ = std::max(maxOut_, out_);
    // The tail of the ring: with 5 entries, head 4 and 2 in use, the new slot goes to index (4 +
    // 2) % 5 = 1.
    shown_[(shownHead_ + shownCount_) % shown_.size()] = slot;
    ++shownCount_;
    // Every show uses the same delay, so the calls fall due in the order of the shows, and taking
    // the ring's head hides the right enemy without passing an argument.
    CallLater("HideOldest", showTime);
}

void BenchArcadeManager::HideOldest() {
    if (shownCount_ == 0) return;
    const int32_t slot = shown_[shownHead_];
    shownHead_ = (shownHead_ + 1) % shown_.size();
    --shownCount_;
    Slot& s = slots_[static_cast<size_t>(slot)];
    if (engine::Object* o = s.occupant.get()) {
        if (auto* e = o->FindComponent<BenchArcadeEnemy>()) e->area = -1;
        o->Switch(false);
        // Counted only if the enemy still exists. out_ drops either way, so an enemy destroyed
        // while shown breaks the shows_ - hides_ == out_ test in Report.
        ++hides_;
    }
    s.occupant.reset();
    if (s.pool >= 0) --outPerPool_[static_cast<size_t>(s.pool)];
    s.pool = -1;
    --out_;
}

void BenchArcadeManager::OnUpdate() {
    ++frames_;
    // Shows and hides happen after the per-frame steps: this frame's enemies step now, and
    // the shows before this frame have had a physics step.
    expectedEnemySteps_ += out_;
    showsBeforeFrame_ = shows_;
    // frames_ is already raised, so with a period of 10 the queries run in frames 10, 20 and so
    // on, which matches the f / queryEvery in Report.
    if (frames_ % queryEvery == 0) Query();
    if (frames_ % labelEvery == 0) UpdateLabels();
}

void BenchArcadeManager::Query() {
    if (slots_.empty()) return;
    ++queries_;
    const Slot& s = slots_[static_cast<size_t>(engine::Random::Range(0, static_cast<int32_t>(slots_.size())))];
    const engine::Shape2D* c = engine::Physics2D::OverlapPoint(s.center);
    const engine::Object* found = c ? &c->GetObject() : nullptr;
    // The enemy there is in front of its area; an empty area finds itself.
    if (const engine::Object* enemy = s.occupant.get()) {
        if (found == enemy) ++queryHits_;
        else ++queryWrong_;
    } else if (found && found == s.area.get()) {
        ++queryAreas_;
    } else {
        ++queryWrong_;
    }
}

void BenchArcadeManager::UpdateLabels() {
    ++labelRounds_;
    for (size_t i = 0; i < labels_.size(); ++i) {
        engine::Text* t = labels_[i].get();
        if (!t) continue;
        const uint64_t before = t->Revision();
        // The round number grows each time, so every label gets a new value: round 2 gives 2, 4, 6
        // and so on. The revision comparison then counts only labels whose text really changed.
        t->SetInt(labelRounds_ * static_cast<int64_t>(i + 1), prefixes_[i]);
        if (t->Revision() != before) ++labelChanges_;
    }
}

void BenchArcadeManager::OnDestroy() {
    if (!Report()) {
        if (engine::Engine* e = engine::Engine::Current()) e->SetExitCode(1);
    }
}

bool BenchArcadeManager::Report() const {
    // Every part of the workload started in the manager's first frame; `after` frames followed it.
    const int64_t f = frames_;
    const int64_t after = f > 0 ? f - 1 : 0;
    const int64_t spawnFrames = WaitFrames(static_cast<double>(spawnPeriod));
    const int64_t showFrames = WaitFrames(static_cast<double>(showTime));
    const int64_t expectShows = after / spawnFrames;
    // A hide trails its show by showFrames. With periods of 18 and 72 frames and 180 frames after
    // the first, 10 shows and (180 - 72) / 18 = 6 hides are expected. The guard keeps a short run
    // from giving a negative count.
    const int64_t expectHides = after >= showFrames ? (after - showFrames) / spawnFrames : 0;
    const int64_t expectQueries = f / queryEvery;
    const int64_t expectLabelChanges = (f / labelEvery) * static_cast<int64_t>(labels_.size());
    int64_t expectLoops = 0;
    // A loop is two legs, each rounded to whole frames before doubling: 30-frame legs give one
    // loop per 60 frames. This uses f, not after, so the first frame counts towards the tween.
    for (float leg : tweenLegs_) expectLoops += f / (2 * TweenFrames(static_cast<double>(leg)));

    const bool ok = shows_ == expectShows && hides_ == expectHides && failedShows_ == 0 && shows_ - hides_ == out_ &&
                    queries_ == expectQueries && queryWrong_ == 0 && queryHits_ + queryAreas_ == queries_ &&
                    labelChanges_ == expectLabelChanges && BenchArcadeEnemy::steps == expectedEnemySteps_ &&
                    BenchArcadeEnemy::enters == showsBeforeFrame_ && BenchArcadeTweener::loops == expectLoops;
    char line[640];
    std::snprintf(line, sizeof(line),
                  "bench_arcade: frames %lld, shows %lld (expected %lld, failed %lld, at most %d out), hides %lld "
                  "(expected %lld), queries %lld (expected %lld): enemy hits %lld, empty areas %lld, wrong %lld, "
                  "label changes %lld (expected %lld), enemy steps %lld (expected %lld), trigger entries %lld "
                  "(expected %lld), tween loops %lld (expected %lld): %s",
                  static_cast<long long>(f), static_cast<long long>(shows_), static_cast<long long>(expectShows),
                  static_cast<long long>(failedShows_), maxOut_, static_cast<long long>(hides_),
                  static_cast<long long>(expectHides), static_cast<long long>(queries_),
                  static_cast<long long>(expectQueries), static_cast<long long>(queryHits_),
                  static_cast<long long>(queryAreas_), static_cast<long long>(queryWrong_),
                  static_cast<long long>(labelChanges_), static_cast<long long>(expectLabelChanges),
                  static_cast<long long>(BenchArcadeEnemy::steps), static_cast<long long>(expectedEnemySteps_),
                  static_cast<long long>(BenchArcadeEnemy::enters), static_cast<long long>(showsBeforeFrame_),
                  static_cast<long long>(BenchArcadeTweener::loops), static_cast<long long>(expectLoops),
                  ok ? "ok" : "MISMATCH");
    std::printf("%s\n", line);
    engine::Log::Write(line);
    return ok;
}

}  // namespace bench
