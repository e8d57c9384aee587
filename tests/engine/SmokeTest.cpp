/*
 * Passes if three frames run on the fixture without the test adding anything.
 */
#include "tests/support/EngineFixture.h"

using testing_support::EngineTest;

TEST_F(EngineTest, RunsEmptyFrames) {
    Frames(3);
    SUCCEED();
}
