/*
 * Drives the wave logic directly, without the driver component, by setting its timers and calling
 * its steps by hand. The fixture supplies a board of spots and pools and builds a core from a
 * Tuning, and small helpers stand in for a frame, a beaten board or a whole wave. Most tests
 * finish waves and then compare level, phase, release count and release interval with worked
 * values, down to the exact 32-bit float. The rest cover missing pools, enemies and spots, a
 * reduction that would break the range, and the range type's own limits and messages.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "basegames/whacamole/PositiveFloatRange.h"
#include "basegames/whacamole/PositiveFloatRangeException.h"
#include "basegames/whacamole/Spot.h"
#include "basegames/whacamole/WhacAmoleCore.h"
#include "basegames/whacamole/WhacAmoleEnemy.h"
#include "engine/data/Log.h"
#include "engine/math/Random.h"
#include "tests/basegames/whacamole/WhacFixture.h"

namespace whac_test {
namespace {

using Kestro::BaseGames::WhacAmole::PositiveFloatRange;
using Kestro::BaseGames::WhacAmole::PositiveFloatRangeException;
using Kestro::BaseGames::WhacAmole::Spot;
using Kestro::BaseGames::WhacAmole::WhacAmoleConfig;
using Kestro::BaseGames::WhacAmole::WhacAmoleCore;
using Kestro::BaseGames::WhacAmole::WhacAmoleStatus;
using Status = WhacAmoleStatus;

// Defaults that each test changes only where it needs to. Times are in seconds.
struct Tuning {
    float initialTime = 3.0f;
    float low = 2.0f, high = 3.0f;
    // A limit is reduced while it is above its minimum, and the last step may pass below it: 0.8
    // is still above 0.75, so the lower limit ends at 0.65.
    float minLow = 0.75f, minHigh = 1.0f;
    // Taken off one limit at each wave end: the lower one until it has reached its minimum, then
    // the upper one.
    float reduction = 0.15f;
    // The size of the first wave. Each wave end adds 2, and starting a new game goes back to this
    // value.
    uint32_t perWave = 5;
    float timeBetweenWaves = 3.0f;
    uint32_t maxLevel = 10;
};

class WhacAmoleCoreTest : public WhacTest {
protected:
    // Each core gets new range objects, because the reductions write into the range it was given.
    // The spots and pools are shared with the board, so a test sees the core's effect there.
    std::unique_ptr<WhacAmoleCore> MakeCore(const Board& board, const Tuning& t) {
        return std::make_unique<WhacAmoleCore>(WhacAmoleConfig(
            t.initialTime, std::make_shared<PositiveFloatRange>(t.low, t.high),
            std::make_shared<PositiveFloatRange>(t.minLow, t.minHigh), t.reduction, t.perWave, t.timeBetweenWaves,
            t.maxLevel, board.spots, board.pools));
    }
    // What the driver does in one frame of dt seconds.
    static void Advance(WhacAmoleCore& core, float dt) {
        // The status is looked at once per frame, so the frame that ends a break does not also
        // advance the release timer.
        if (core.Status() == Status::Break) {
            core.SetBreakTimer(core.BreakTimer() + dt);
            core.TryToFinishBreak();
        } else if (core.Status() == Status::Playing) {
            core.SetFrequencyTimer(core.FrequencyTimer() + dt);
            core.TryToSpawnEnemy({});
        }
    }
    // Every out enemy is beaten: its spot is freed and it goes back to its pool.
    static void FreeAll(const Board& board) {
        // A spot's handle turns empty once its object is destroyed, hence the test before use.
        for (const auto& s : board.spots) {
            if (s && s->Enemy()) s->Enemy()->Defeated();
        }
    }
    static int Occupied(const Board& board) {
        int n = 0;
        for (const auto& s : board.spots) n += (s && s->ocupied) ? 1 : 0;
        return n;
    }
    // Releases (each into a free spot) until the wave's count is full, then the wave check.
    static void FinishWave(WhacAmoleCore& core, const Board& board) {
        // One count is signed and the other unsigned, so both are widened to 64 bits to avoid a
        // mixed comparison. The board is freed after each release because a release with every
        // spot taken is counted but puts no enemy out.
        while (static_cast<int64_t>(core.ReleasesCounter()) < static_cast<int64_t>(core.EnemyReleasesPerWave())) {
            core.InstantiateEnemy({});
            FreeAll(board);
        }
        // Leaves the core in Break. Tests call this repeatedly without finishing the break, which
        // works because neither the direct release nor the wave check needs the Playing status.
        core.CheckForWaveBreak();
    }
    static int LogCount(const std::string& line) {
        int n = 0;
        for (const auto& l : engine::Log::Captured()) n += l == line ? 1 : 0;
        return n;
    }
};

// Gives the shortest text that reads back as the same float, so comparing strings compares exact
// values. to_chars writes no terminator, so the string is built from the end pointer it returns.
std::string Exact(float v) {
    char buf[32];
    return std::string(buf, std::to_chars(buf, buf + sizeof(buf), v).ptr);
}

TEST_F(WhacAmoleCoreTest, TimelineOfReleasesWavesBreaksLevelsAndPhases) {
    auto board = MakeBoard(4, 2);
    Tuning t;
    t.initialTime = 2.0f;
    t.low = t.high = 1.0f;  // every interval is exactly 1 s and never reduced
    t.minLow = t.minHigh = 1.0f;
    t.perWave = 2;
    t.timeBetweenWaves = 1.5f;
    t.maxLevel = 3;  // 3 levels over 2 pools: 1.5 rounds to 2 levels a phase
    auto core = MakeCore(*board, t);

    enum class Op { Start, Advance, Instant, Check, FreeAll, GameOver };
    // One operation and the state expected right after it. dt matters only for Advance.
    struct Row {
        Op op;
        float dt;
        Status status;
        int releases, occupied, level, phase;
        uint32_t perWave;
        float timeToWait;
        int simultaneous;
    };
    // The rows are one continuous story, so each depends on those before it. The wave size goes 2,
    // 4, 6 and a new Start returns it to 2. Phases are 2 levels long, so level 2 opens phase 1 and
    // level 3 stays in it, and the simultaneous bound rises from 1 to 2 with that phase.
    const std::vector<Row> rows = {
        {Op::Check, 0, Status::Off, 0, 0, 0, 0, 0, 0, 1},  // no game yet: no wave to end
        {Op::Start, 0, Status::Playing, 0, 0, 0, 0, 2, 2, 1},
        {Op::Advance, 1.5f, Status::Playing, 0, 0, 0, 0, 2, 2, 1},
        {Op::Advance, 0.5f, Status::Playing, 1, 1, 0, 0, 2, 1, 1},  // first release after initialTime
        {Op::Start, 0, Status::Playing, 1, 1, 0, 0, 2, 1, 1},       // while Playing: nothing changes
        {Op::Advance, 0.75f, Status::Playing, 1, 1, 0, 0, 2, 1, 1},
        {Op::Advance, 0.25f, Status::Playing, 2, 2, 0, 0, 2, 1, 1},
        {Op::Advance, 1.0f, Status::Playing, 2, 2, 0, 0, 2, 1, 1},  // count full: no release
        {Op::Check, 0, Status::Break, 0, 2, 1, 0, 4, 1, 1},
        {Op::Advance, 1.0f, Status::Break, 0, 2, 1, 0, 4, 1, 1},
        {Op::Advance, 0.5f, Status::Playing, 0, 2, 1, 0, 4, 1, 1},  // break over
        {Op::FreeAll, 0, Status::Playing, 0, 0, 1, 0, 4, 1, 1},
        {Op::Advance, 0.5f, Status::Playing, 0, 0, 1, 0, 4, 1, 1},  // the break did not run the timer
        {Op::Advance, 0.5f, Status::Playing, 1, 1, 1, 0, 4, 1, 1},
        {Op::Instant, 0, Status::Playing, 2, 2, 1, 0, 4, 1, 1},
        {Op::Advance, 1.0f, Status::Playing, 3, 3, 1, 0, 4, 1, 1},
        {Op::Advance, 1.0f, Status::Playing, 4, 4, 1, 0, 4, 1, 1},
        {Op::Check, 0, Status::Break, 0, 4, 2, 1, 6, 1, 2},  // level 2 opens phase 1
        {Op::GameOver, 0, Status::Off, 0, 4, 2, 1, 6, 1, 2},
        {Op::GameOver, 0, Status::Off, 0, 4, 2, 1, 6, 1, 2},
        {Op::Advance, 5.0f, Status::Off, 0, 4, 2, 1, 6, 1, 2},
        {Op::Check, 0, Status::Off, 0, 4, 2, 1, 6, 1, 2},
        {Op::Start, 0, Status::Playing, 0, 4, 2, 1, 2, 2, 2},  // first wave's timing, progress kept
        {Op::Advance, 2.0f, Status::Playing, 1, 4, 2, 1, 2, 2, 2},  // every spot taken: counted, wait kept
        {Op::Advance, 2.0f, Status::Playing, 2, 4, 2, 1, 2, 2, 2},
        {Op::GameOver, 0, Status::Off, 2, 4, 2, 1, 2, 2, 2},
        {Op::Check, 0, Status::Break, 0, 4, 3, 1, 4, 2, 2},  // a full count levels up even while Off
        {Op::Advance, 1.5f, Status::Playing, 0, 4, 3, 1, 4, 2, 2},
    };
    for (size_t i = 0; i < rows.size(); ++i) {
        const Row& r = rows[i];
        switch (r.op) {
            case Op::Start: core->StartGame(); break;
            case Op::Advance: Advance(*core, r.dt); break;
            case Op::Instant: core->InstantiateEnemy({}); break;
            case Op::Check: core->CheckForWaveBreak(); break;
            case Op::FreeAll: FreeAll(*board); break;
            case Op::GameOver: core->GameOver(); break;
        }
        SCOPED_TRACE("row " + std::to_string(i));
        EXPECT_EQ(core->Status(), r.status);
        EXPECT_EQ(core->ReleasesCounter(), r.releases);
        EXPECT_EQ(Occupied(*board), r.occupied);
        EXPECT_EQ(core->Level(), r.level);
        EXPECT_EQ(core->PhaseCounter(), r.phase);
        EXPECT_EQ(core->EnemyReleasesPerWave(), r.perWave);
        // Exact comparison works because the times in this test are multiples of a quarter second,
        // which a float holds without rounding.
        EXPECT_EQ(core->TimeToWait(), r.timeToWait);
        EXPECT_EQ(core->ProbableSimultaneousEnemies(), r.simultaneous);
    }
    EXPECT_EQ(LogCount("GameOver"), 2);  // once per game, not once per call
    EXPECT_EQ(core->LevelPhaseSize(), 2);
    // Phase 1 did open in the rows above, but the two releases made in it found all four spots
    // taken, so no copy came from the second pool.
    EXPECT_EQ(board->pools[1]->Size(), 0) << "phase 0 takes from the first pool only";
}

TEST_F(WhacAmoleCoreTest, DefaultTuningOverThirtyWaveEndsIn32BitFloats) {
    engine::Random::Seed(11);
    auto board = MakeBoard(6, 3);
    auto core = MakeCore(*board, Tuning{});
    core->StartGame();
    EXPECT_EQ(core->LevelPhaseSize(), 3);

    // Lower bound at the first 9 wave ends, upper bound at the next 14, then settled.
    const std::vector<std::string> lower = {"1.85",       "1.7",       "1.5500001", "1.4000001", "1.2500001",
                                            "1.1000001",  "0.95000017", "0.8000002", "0.6500002"};
    // Repeated subtraction of 0.15 in 32-bit floats drifts from the decimal result, so 2.7 shows
    // up as 2.6999998. The strings pin that drift and would catch a change to wider arithmetic or
    // to a single multiplication.
    const std::vector<std::string> upper = {"2.85",      "2.6999998", "2.5499997", "2.3999996", "2.2499995",
                                            "2.0999994", "1.9499995", "1.7999995", "1.6499995", "1.4999995",
                                            "1.3499995", "1.1999996", "1.0499996", "0.8999996"};
    for (int wave = 1; wave <= 30; ++wave) {
        SCOPED_TRACE("wave end " + std::to_string(wave));
        EXPECT_EQ(core->EnemyReleasesPerWave(), static_cast<uint32_t>(5 + 2 * (wave - 1)));
        // Read before the wave is played, because its releases happen at this level and the level
        // rises only at the wave's end.
        const int levelBefore = core->Level();
        FinishWave(*core, *board);
        const PositiveFloatRange& r = *core->FrequencyRange();
        EXPECT_EQ(Exact(r.LowerLimit()), wave <= 9 ? lower[static_cast<size_t>(wave - 1)] : "0.6500002");
        // Wave end 10 reads entry 0 and wave end 23 entry 13. Later ones stay on entry 13, since
        // 0.9 is under the minimum of 1.0 and the reductions have stopped.
        EXPECT_EQ(Exact(r.UpperLimit()), wave <= 9 ? "3" : upper[static_cast<size_t>(std::min(wave, 23) - 10)]);
        EXPECT_EQ(core->Level(), std::min(wave, 10));
        EXPECT_EQ(core->PhaseCounter(), std::min(wave, 10) / 3);  // phases at levels 3, 6 and 9
        // Level 10 gives phase 3 and so 1 + 3 = 4, which the six spots cap at 3.
        EXPECT_EQ(core->ProbableSimultaneousEnemies(), std::min(1 + std::min(wave, 10) / 3, 3));  // 6 spots: cap 3
        // Pool k comes into use with phase k.
        if (levelBefore < 3) {
            EXPECT_EQ(board->pools[1]->Size(), 0);
        }
        if (levelBefore < 6) {
            EXPECT_EQ(board->pools[2]->Size(), 0);
        } else {
            // The first wave played from level 6 makes 5 + 2 * 6 = 17 releases, and with this seed
            // at least one of them takes from the third pool.
            EXPECT_GT(board->pools[2]->Size(), 0);
        }
    }
    // The reductions change the configuration's own initial range object.
    EXPECT_EQ(core->Config().InitialFrequencyRange().get(), core->FrequencyRange());
    // Copies are reused: never more than one out at a time here.
    for (const auto& p : board->pools) EXPECT_EQ(p->Size(), 1);
}

TEST_F(WhacAmoleCoreTest, SimultaneousReleasesAreDrawnBelowTheBoundAndCappedByTheBoard) {
    // Eight levels over 4 pools make 2 levels a phase, so 4 phases and an uncapped bound of 5. The
    // cap is half the spots, rounded with ties to even and at least 1: 3 spots give 1.5 and so 2,
    // 5 give 2.5 and so 2. The draw stays below the bound but releases at least one, so a bound of
    // 4 gives at most 3.
    struct Case {
        int spots;
        int simultaneous;  // after every phase of maxLevel 8 over 4 pools
        int mostPerExpiry;
    };
    for (const Case c : {Case{1, 1, 1}, Case{2, 1, 1}, Case{3, 2, 1}, Case{5, 2, 1}, Case{6, 3, 2}, Case{8, 4, 3}}) {
        SCOPED_TRACE(std::to_string(c.spots) + " spots");
        engine::Random::Seed(5);
        auto board = MakeBoard(c.spots, 4);
        Tuning t;
        t.maxLevel = 8;
        // 200 expiries of at most 3 releases need 600. A full count would stop the releases and
        // bring the fewest down to 0.
        t.perWave = 1000;  // room for the expiries below
        auto core = MakeCore(*board, t);
        core->StartGame();
        for (int wave = 0; wave < 8; ++wave) FinishWave(*core, *board);
        EXPECT_EQ(core->PhaseCounter(), 4);
        EXPECT_EQ(core->ProbableSimultaneousEnemies(), c.simultaneous);

        int fewest = 1000, most = 0;
        for (int expiry = 0; expiry < 200; ++expiry) {
            // Reaching the wait exactly is enough for an expiry, so no time has to be stepped
            // through.
            core->SetFrequencyTimer(core->TimeToWait());
            core->TryToSpawnEnemy({});
            EXPECT_EQ(core->FrequencyTimer(), 0.0f);
            fewest = std::min(fewest, Occupied(*board));
            most = std::max(most, Occupied(*board));
            // Each expiry starts from an empty board, so the occupied spots counted above are the
            // releases of that expiry alone.
            FreeAll(*board);
        }
        EXPECT_EQ(fewest, 1);
        EXPECT_EQ(most, c.mostPerExpiry);
    }
}

TEST_F(WhacAmoleCoreTest, MissingPoolsSpotsAndEnemiesAreSkipped) {
    // No pool at all: the release is counted and logged, and the phase step divides by nothing.
    auto board = MakeBoard(2, 0);
    Tuning t;
    // One release fills the wave, so the wave check further down has a full count to act on.
    t.perWave = 1;
    auto core = MakeCore(*board, t);
    core->StartGame();
    EXPECT_EQ(core->LevelPhaseSize(), 0);
    core->InstantiateEnemy({});
    EXPECT_TRUE(Logged("¡NO SE SPAWNEÓ ENEMIGO!"));
    EXPECT_EQ(core->ReleasesCounter(), 1);
    // Still the initial time: with no enemy put out, the release is counted but no new wait is
    // drawn.
    EXPECT_EQ(core->TimeToWait(), 3.0f);
    EXPECT_EQ(Occupied(*board), 0);
    core->CheckForWaveBreak();
    EXPECT_EQ(core->Level(), 1);
    EXPECT_EQ(core->PhaseCounter(), 0);

    // A template without an enemy: nothing is released and the copy goes back to its pool.
    auto plain = MakeBoard(2, 1, "WhacTestPlain");
    auto core2 = MakeCore(*plain, t);
    core2->StartGame();
    core2->InstantiateEnemy({});
    // Ends the one-release wave so that the count starts again before the second release. That
    // release finds the copy back in the pool, which is why the size stays 1.
    core2->CheckForWaveBreak();
    core2->InstantiateEnemy({});
    EXPECT_TRUE(Logged("WhacTestPlain(Clone) has no Kestro.BaseGames.WhacAmole.WhacAmoleEnemy; not released"));
    EXPECT_EQ(Occupied(*plain), 0);
    EXPECT_EQ(plain->pools[0]->Size(), 1);

    // A destroyed spot is no longer a place to release into.
    auto two = MakeBoard(2, 1);
    auto core3 = MakeCore(*two, t);
    core3->StartGame();
    World().Destroy(&two->spots[0]->GetObject());
    // The destruction is given a frame to take effect before the handle is checked.
    Frames(1);
    ASSERT_FALSE(two->spots[0]);
    core3->InstantiateEnemy({});
    EXPECT_TRUE(two->spots[1]->ocupied);
}

TEST_F(WhacAmoleCoreTest, AReductionThatBreaksTheRangeLeavesTheWaveAsItWas) {
    auto board = MakeBoard(2, 1);
    Tuning t;
    // The first reduction would give 0.5 - 0.6 = -0.1. The core accepts this tuning when it is
    // built and throws only at the wave end.
    t.low = 0.5f;
    t.minLow = 0.25f;
    t.reduction = 0.6f;
    auto core = MakeCore(*board, t);
    core->StartGame();
    // The board has two spots and no one is beaten, so the later releases find no room. They still
    // count, and the wave is full at 5.
    for (int i = 0; i < 5; ++i) core->InstantiateEnemy({});
    try {
        core->CheckForWaveBreak();
        FAIL() << "expected PositiveFloatRangeException";
    } catch (const PositiveFloatRangeException& e) {
        EXPECT_STREQ(e.what(), "New lower limit value cannot be -0.1 It's negative or higher than 3");
    }
    // The range must refuse the new limit before the wave end changes anything else, so status,
    // count, wave size, level and limit all keep their old values.
    EXPECT_EQ(core->Status(), Status::Playing);
    EXPECT_EQ(core->ReleasesCounter(), 5);
    EXPECT_EQ(core->EnemyReleasesPerWave(), 5u);
    EXPECT_EQ(core->Level(), 0);
    EXPECT_EQ(core->FrequencyRange()->LowerLimit(), 0.5f);
}

TEST(PositiveFloatRangeTest, RefusesBrokenLimitsWithItsMessages) {
    struct Case {
        const char* what;
        std::function<void()> act;
        const char* message;
    };
    // The order check comes before the sign check, so -2 and -3 are reported as A above B. An
    // update must stay strictly inside the other limit: a lower limit of 3 under an upper limit of
    // 3 is refused, although the message says higher.
    const std::vector<Case> cases = {
        {"A above B", [] { (void)PositiveFloatRange(3.0f, 2.0f); }, "Value A cannot be greater than B"},
        {"both negative, A above B", [] { (void)PositiveFloatRange(-2.0f, -3.0f); }, "Value A cannot be greater than B"},
        {"negative A", [] { (void)PositiveFloatRange(-1.0f, 2.0f); }, "Values cannot be under 0"},
        {"lower up to B",
         [] { PositiveFloatRange(1.0f, 3.0f).UpdateLowerLimit(3.0f); },
         "New lower limit value cannot be 3 It's negative or higher than 3"},
        {"lower negative",
         [] { PositiveFloatRange(1.0f, 2.85f).UpdateLowerLimit(-0.5f); },
         "New lower limit value cannot be -0.5 It's negative or higher than 2.85"},
        {"upper down to A",
         [] { PositiveFloatRange(1.0f, 3.0f).UpdateUpperLimit(1.0f); },
         "New upper limit value cannot be 1 it's lower tan 1"},
        {"seven significant digits",
         [] {
             float lowest = 2.0f;
             // Nine steps of 0.15 down from 2 give a float slightly above 0.65, which the message
             // has to show as 0.6500002 and not shorten.
             for (int i = 0; i < 9; ++i) lowest -= 0.15f;
             PositiveFloatRange(0.9f, 1.0f).UpdateUpperLimit(lowest);
         },
         "New upper limit value cannot be 0.6500002 it's lower tan 0.9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            c.act();
            // Reached only when the call did not throw. It records the failure and lets the
            // remaining cases run.
            ADD_FAILURE() << "no exception";
        } catch (const PositiveFloatRangeException& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
    // Equal limits are allowed at construction, though no update may bring them together, and the
    // draw can then give just that value.
    PositiveFloatRange point(1.5f, 1.5f);
    EXPECT_EQ(point.GetRandom(), 1.5f);
    PositiveFloatRange r(0.0f, 1.0f);
    r.UpdateUpperLimit(0.5f);
    r.UpdateLowerLimit(0.25f);
    EXPECT_EQ(r.LowerLimit(), 0.25f);
    EXPECT_EQ(r.UpperLimit(), 0.5f);
}

}  // namespace
}  // namespace whac_test
