// The components benchmark scene through the binary: its counters agree with the frames that ran
// for long runs too (a repeating call's period must not drift from the frames over minutes).
#include <gtest/gtest.h>

#include <string>

#include "tests/support/EngineFixture.h"

namespace {

TEST(BenchComponentsTest, TheCountersHoldOverLongRuns) {
    for (const char* frames : {"4100", "20000"}) {
        SCOPED_TRACE(frames);
        std::string out;
        EXPECT_EQ(testing_support::RunTestbed(std::string("--headless --scene bench_components --frames ") + frames, out), 0) << out;
        EXPECT_NE(out.find("bench_components: frames "), std::string::npos) << out;
        EXPECT_NE(out.find(": ok"), std::string::npos) << out;
    }
}

}  // namespace
