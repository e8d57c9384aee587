// The monkey: Escape only where a pause target takes it, and the checks it runs between frames,
// the first failure of which ends the run naming the frame and the seed.
#include <gtest/gtest.h>

#include <string>

#include "engine/app/MonkeyInput.h"
#include "engine/core/World.h"
#include "engine/core/Registry.h"
#include "engine/platform/PauseTarget.h"
#include "tests/support/EngineFixture.h"

namespace {

bool gBroken = false;
std::string BrokenRule() { return gBroken ? "the rule is broken" : ""; }
const bool kRegistered = (engine::MonkeyInput::AddCheck(&BrokenRule), true);

class Pausable : public engine::Component, public engine::IPauseTarget {
public:
    int asked = 0;
    bool RequestPause() override {
        ++asked;
        return true;
    }
};

class MonkeyInputTest : public testing_support::EngineTest {
protected:
    void TearDown() override {
        gBroken = false;
        EngineTest::TearDown();
    }
};

TEST_F(MonkeyInputTest, ItPressesEscapeOnlyWhereAPauseTargetTakesIt) {
    ASSERT_TRUE(kRegistered);
    engine::MonkeyInput monkey(600.0f, 3);  // an action in every frame without a gesture under way
    Engine().AddInputSource(&monkey);
    Frames(3000);
    EXPECT_FALSE(Engine().QuitRequested()) << "no target: Escape would quit, so it is never pressed";
    auto* target = World().CreateObject("HUD")->AttachComponent<Pausable>();
    Frames(3000);
    EXPECT_GT(target->asked, 0);
    EXPECT_FALSE(Engine().QuitRequested());
    Engine().RemoveInputSource(&monkey);
}

TEST_F(MonkeyInputTest, AFailedCheckEndsTheRunWithTheFrameAndTheSeed) {
    engine::MonkeyInput monkey(1.0f, 7);
    Engine().AddInputSource(&monkey);
    Frames(5);
    EXPECT_FALSE(Engine().QuitRequested());
    gBroken = true;
    Frames(1);
    EXPECT_TRUE(Engine().QuitRequested());
    EXPECT_EQ(Engine().ExitCode(), 1);
    EXPECT_EQ(monkey.Failure(), "monkey check failed after frame 5 (seed 7): the rule is broken");
    EXPECT_TRUE(Logged("monkey check failed after frame 5 (seed 7): the rule is broken"));
    Engine().RemoveInputSource(&monkey);
}

}  // namespace

ENGINE_REGISTER_COMPONENT(Pausable, "Test.Pausable");
