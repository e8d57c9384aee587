// The arcade benchmark scene run through the binary: its own counter check passes, every part of
// the workload did run, and steady play allocates nothing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/support/EngineFixture.h"

namespace {

using testing_support::RunTestbed;

/// The line the scene prints when the run ends ("" when missing).
std::string ReportLine(const std::string& out) {
    const size_t at = out.find("bench_arcade: ");
    if (at == std::string::npos) return "";
    return out.substr(at, out.find('\n', at) - at);
}

/// The number right after `key` in the line, or -1.
long long After(const std::string& line, const std::string& key) {
    const size_t at = line.find(key);
    if (at == std::string::npos) return -1;
    return std::strtoll(line.c_str() + at + key.size(), nullptr, 10);
}

TEST(BenchArcadeTest, TheCountersHoldAndSteadyPlayAllocatesNothing) {
    for (const char* seed : {"1", "29"}) {
        SCOPED_TRACE(seed);
        std::string out;
        ASSERT_EQ(RunTestbed(std::string("--headless --scene bench_arcade --frames 1200 --stats --seed ") + seed, out), 0)
            << out;
        const std::string line = ReportLine(out);
        ASSERT_FALSE(line.empty()) << out;
        EXPECT_NE(line.find(": ok"), std::string::npos) << line;
        // The scene follows the start-up scene, so it runs for nearly all the frames.
        EXPECT_GE(After(line, "frames "), 1190) << line;
        // Every 0.3 s a show, 1.2 s later its hide: about 66 and 62 in 20 s.
        EXPECT_GE(After(line, "shows "), 65) << line;
        EXPECT_GE(After(line, "hides "), 61) << line;
        EXPECT_EQ(After(line, "failed "), 0) << line;
        // 119 queries at random areas with about a third of them held: both answers come up.
        EXPECT_GT(After(line, "enemy hits "), 0) << line;
        EXPECT_GT(After(line, "empty areas "), 0) << line;
        EXPECT_GE(After(line, "label changes "), 39 * 30) << line;
        EXPECT_GT(After(line, "trigger entries "), 60) << line;
        // Ten tweeners loop every 1 s and ten every 1.5 s.
        EXPECT_GE(After(line, "tween loops "), 19 * 10 + 13 * 10) << line;
        EXPECT_NE(out.find("heap allocations per frame in steady play (after frame 60): mean 0.000, max 0,"),
                  std::string::npos)
            << out;
    }
}

}  // namespace
