// The monkey: Escape only where a pause target takes it, and the checks it runs between frames,
// the first failure of which ends the run naming the frame and the seed.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <tuple>
#include <string>

#include "engine/app/MonkeyInput.h"
#include "engine/core/World.h"
#include "engine/core/Registry.h"
#include "engine/input/Input.h"
#include "engine/platform/PauseTarget.h"
#include "tests/support/EngineFixture.h"

namespace {

// Runs the monkey as an input source of a test engine and watches what it does to the game. A
// global flag stands behind a check registered for the whole process, so a test can break the rule
// between two frames and see the run end. Two small components observe from inside the world: one
// takes pause requests, the other writes down touches so that runs with equal seeds can be
// compared.
bool gBroken = false;
std::string BrokenRule() { return gBroken ? "the rule is broken" : ""; }
// The comma expression registers the check during static initialization and yields true. The check
// stays for every test in the program, so it has to pass whenever the flag is false.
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
        // Reset here rather than in the test, so that a test that stops early cannot leave the
        // rule broken for the next one.
        gBroken = false;
        EngineTest::TearDown();
    }
};

TEST_F(MonkeyInputTest, ItPressesEscapeOnlyWhereAPauseTargetTakesIt) {
    ASSERT_TRUE(kRegistered);
    engine::MonkeyInput monkey(600.0f, 3);  // an action in every frame without a gesture under way
    // The engine is given the address of a local, so each test removes the monkey before it goes
    // out of scope.
    Engine().AddInputSource(&monkey);
    Frames(3000);
    EXPECT_FALSE(Engine().QuitRequested()) << "no target: Escape would quit, so it is never pressed";
    auto* target = World().CreateObject("HUD")->AttachComponent<Pausable>();
    Frames(3000);
    // Same monkey, same number of frames: the target alone makes the difference. Its request
    // returns true, so Escape is used up as a pause and does not quit.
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
    // The flag was set after frame 5, so the sixth step finds the failure and names the last frame
    // that had finished.
    EXPECT_EQ(monkey.Failure(), "monkey check failed after frame 5 (seed 7): the rule is broken");
    EXPECT_TRUE(Logged("monkey check failed after frame 5 (seed 7): the rule is broken"));
    Engine().RemoveInputSource(&monkey);
}

/// Watches the touches each frame (after the monkey fed them).
class TouchWatcher : public engine::Component {
public:
    std::string seen;
    std::set<int> fingers;
    size_t mostAtOnce = 0;
    void OnUpdate() override {
        const auto& touches = engine::Input::AllTouches();
        mostAtOnce = std::max(mostAtOnce, touches.size());
        for (const engine::Touch& t : touches) {
            fingers.insert(t.fingerId);
            // Writes id:phase@x,y with the position cut to whole pixels: finger 3 in phase 1 at
            // (120.7, 45.2) gives "3:1@120,45".
            seen += std::to_string(t.fingerId) + ":" + std::to_string(static_cast<int>(t.phase)) + "@" +
                    std::to_string(static_cast<int>(t.position.x)) + "," + std::to_string(static_cast<int>(t.position.y)) + " ";
        }
        // Closes the frame even when nothing touched, so equal strings also mean equal timing.
        seen += "|";
    }
};

TEST_F(MonkeyInputTest, ASeedReplaysTheSameActionsOnUpToTenFingersAtOnce) {
    struct Run {
        std::string seen;
        std::set<int> fingers;
        size_t mostAtOnce = 0;
        int64_t actions = 0;
    };
    auto run = [&](uint64_t seed) {
        // Clears input left by the run before; otherwise the second run would not start from the
        // same state.
        engine::Input::Reset();
        engine::MonkeyInput monkey(1000.0f, seed);
        auto* watcher = World().CreateObject("Watcher")->AttachComponent<TouchWatcher>();
        Engine().AddInputSource(&monkey);
        Frames(120);
        Engine().RemoveInputSource(&monkey);
        // Copied out first, because the watcher goes away with its object.
        const Run r{watcher->seen, watcher->fingers, watcher->mostAtOnce, monkey.Actions()};
        World().Destroy(&watcher->GetObject());
        Frames(1);
        return r;
    };
    const Run first = run(5);
    const Run again = run(5);
    EXPECT_EQ(first.seen, again.seen);
    EXPECT_EQ(first.actions, again.actions);
    // With no button to press, ten fingers and the keys are all there is: several actions a frame.
    EXPECT_GT(first.actions, 120 * 5);
    EXPECT_EQ(first.fingers, (std::set<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(first.mostAtOnce, 10u) << "fingers held at once";
    EXPECT_NE(run(6).seen, first.seen) << "another seed, other actions";
}

}  // namespace

ENGINE_REGISTER_COMPONENT(Pausable, "Test.Pausable");
