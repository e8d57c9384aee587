// The start countdown: the animation writes 3, 2, 1, GO a second apart and ends once; it waits while
// the game is paused.
#include <string>

#include "engine/ui/Text.h"
#include "shell/Counter.h"
#include "tests/framework/transition/ShellFixture.h"

namespace shell_test {
namespace {

using Tarvelo::Common::Counter;

// Listener for the static OnCounterEnded event. It keeps the number of calls and the frame of the
// latest one; at stays -1 until the first call.
struct EndCounter {
    int ended = 0;
    int64_t at = -1;
    void Heard() {
        ++ended;
        at = engine::Time::FrameCount();
    }
};

class CounterTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        Write("count", R"({"template": "Counter"})");
        // The event is static and outlives this fixture, and the binding holds the address of
        // end_. TearDown must therefore unsubscribe the same method and object pair.
        Counter::OnCounterEnded.Subscribe(Counter::EndCounter::Bind<&EndCounter::Heard>(&end_));
    }
    void TearDown() override {
        Counter::OnCounterEnded.Unsubscribe(Counter::EndCounter::Bind<&EndCounter::Heard>(&end_));
        ShellTest::TearDown();
    }
    // Dereferences without a check, so a test has to boot a scene with a Counter first.
    Counter& C() { return *Find("Counter")->FindComponent<Counter>(); }
    std::string Label() { return C().textCounter->GetText(); }
    EndCounter end_;
};

TEST_F(CounterTest, TheCountdownWritesItsNumbersAndEndsOnce) {
    Boot("count");
    Frames(30);
    EXPECT_EQ(Label(), "");  // idle until started
    ASSERT_NE(C().Anim(), nullptr);
    const int64_t f = Frame();
    C().Anim()->SetTrigger("start");
    const struct {
        int64_t offset;
        const char* text;
        const char* shown;
    } rows[] = {
        {1, "3", "Counter/Digit3"}, {59, "3", "Counter/Digit3"}, {60, "2", "Counter/Digit2"},
        {120, "1", "Counter/Digit1"}, {180, "GO", "Counter/Go"},
    };
    for (const auto& row : rows) {
        // Frames takes a count, not a target, so the frames already run are subtracted: 1, then
        // 58, 1, 60 and 60. The rows must stay in ascending order of offset.
        Frames(static_cast<int>(f + row.offset - Frame()));
        EXPECT_EQ(Label(), row.text) << "frame +" << row.offset;
        EXPECT_TRUE(Find(row.shown)->SwitchedOn()) << row.shown << " at +" << row.offset;
    }
    // GO is already showing at +180, yet the event comes only 36 frames later, at +216.
    EXPECT_EQ(end_.ended, 0);
    Frames(static_cast<int>(f + 216 - Frame()));
    EXPECT_EQ(end_.ended, 1);
    EXPECT_EQ(end_.at, f + 216);  // 3.6 s of game time after the state began
    Frames(300);
    EXPECT_EQ(end_.ended, 1);
}

TEST_F(CounterTest, APausedGameHoldsTheCountdown) {
    Boot("count");
    C().Anim()->SetTrigger("start");
    Frames(30);
    engine::Time::SetTimeScale(0.0f);
    // Far more than the 216 frames a running countdown needs, so an unpaused one would have ended
    // here.
    Frames(600);
    EXPECT_EQ(Label(), "3");
    EXPECT_EQ(end_.ended, 0);
    engine::Time::SetTimeScale(1.0f);
    // The 30 frames before the pause still count, which leaves about 186 to go.
    Frames(300);
    EXPECT_EQ(end_.ended, 1);
}

TEST_F(CounterTest, OperationsByNameAndARaiseWithoutListeners) {
    Boot("count");
    EXPECT_TRUE(C().CallOperation("SetTextCounter", std::string("Ready")));
    EXPECT_EQ(Label(), "Ready");
    // Removes the listener that SetUp added, so the first raise finds nobody. It is added again
    // below, so only the second raise is counted.
    Counter::OnCounterEnded.Unsubscribe(Counter::EndCounter::Bind<&EndCounter::Heard>(&end_));
    C().CounterEnded();  // nobody listens: nothing happens
    Counter::OnCounterEnded.Subscribe(Counter::EndCounter::Bind<&EndCounter::Heard>(&end_));
    C().CounterEnded();
    EXPECT_EQ(end_.ended, 1);
}

TEST_F(CounterTest, ACounterWithoutItsAnimationIsRefusedAtLoad) {
    // The label that textCounter refers to is present; only the Animation is left out, so the
    // refusal has that single cause.
    Write("bad", R"({"name": "Counter", "components": [{"type": "Tarvelo.Common.Counter", "textCounter": "Counter/Label"}],
                    "children": [{"name": "Label", "components": [{"type": "Text"}]}]})");
    EXPECT_FALSE(World().ActivateSceneNow("bad"));
    EXPECT_TRUE(Logged("scenes/bad.json: Counter: Tarvelo.Common.Counter: needs an Animation"));
}

}  // namespace
}  // namespace shell_test
