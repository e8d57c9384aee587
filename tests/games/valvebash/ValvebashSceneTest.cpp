// The scene "Valvebash" played through the real binary, headless, seeded and scripted: the tutorial
// panel is closed, the countdown starts play, thieves come and some are beaten, one breaks the pipe
// and its breach is held until repaired, then the fuel runs out, the game-over panel comes once and
// its restart button brings the scene back to its tutorial. The result on the panel is the stage's best
// across runs. A monkey run plays it at random.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/EngineFixture.h"

namespace valvebash_test {
namespace {

using testing_support::FramesOf;
using testing_support::ReadText;
using testing_support::RunGame;
using testing_support::TempDir;

/// A player: closes the tutorial, taps the six spots in turn while the first thieves come, lets
/// the next ones through, holds the first breach until it is repaired, then lets the fuel run out
/// and restarts from the game-over panel.
std::string Script() {
    std::ostringstream s;
    s << "[{\"frame\": 60, \"click\": \"HUD/Tutorial/PlayButton\"}";
    int spot = 0;
    for (int frame = 310; frame < 640; frame += 9, ++spot) {
        s << ",\n {\"frame\": " << frame << ", \"tap\": {\"object\": \"Spot (" << spot % 6 << ")\"}}";
    }
    s << ",\n {\"frame\": 810, \"hold\": {\"object\": \"ValvebashBreach(Clone)\"}, \"frames\": 100}";
    s << ",\n {\"frame\": 1900, \"click\": \"HUD/GameOver/RestartButton\"}]";
    return s.str();
}

TEST(ValvebashSceneTest, ATutorialCountdownThievesABreachRepairedGameOverOnceAndARestart) {
    const std::string dir = TempDir("valvebash-scene");
    std::ofstream(dir + "/script.json") << Script();
    std::string out;
    ASSERT_EQ(RunGame("--headless --scene Valvebash --seed 5 --frames 2400 --data-dir " + dir + " --script " + dir + "/script.json --log " + dir +
                          "/log.txt --trace " + dir + "/trace.txt",
                      out),
              0)
        << out;
    const std::string log = ReadText(dir + "/log.txt");
    const std::string trace = ReadText(dir + "/trace.txt");

    // The start: ambience, music, countdown armed, tutorial panel pausing the game until closed.
    EXPECT_EQ(FramesOf(trace, " scene Valvebash").size(), 2u) << trace;
    EXPECT_FALSE(FramesOf(trace, " sound ambient Forest2").empty());
    EXPECT_FALSE(FramesOf(trace, " sound music Rich_music").empty());
    EXPECT_FALSE(FramesOf(trace, " trigger Counter start").empty());
    EXPECT_EQ(FramesOf(trace, " trigger HUD StartTutorial").size(), 2u) << "once per load";
    EXPECT_EQ(FramesOf(trace, " trigger HUD DisableTutorial"), std::vector<long>{60});

    // Thieves laugh and are beaten; one breaks the pipe and its breach is held until repaired.
    EXPECT_FALSE(FramesOf(trace, " sound thief evilLaugh").empty());
    const std::vector<long> defeats = FramesOf(log, " name: ValvebashThief_");
    EXPECT_GE(defeats.size(), 2u) << log;
    EXPECT_GE(FramesOf(trace, " sound sfx RealisticPunch").size(), defeats.size() * 2);
    const std::vector<long> breaks = FramesOf(log, " BreakTube");
    const std::vector<long> fixes = FramesOf(trace, " repair ValvebashBreach(Clone)");
    ASSERT_FALSE(breaks.empty()) << log;
    ASSERT_EQ(fixes.size(), 1u) << log;
    EXPECT_GT(fixes[0], breaks[0]);
    EXPECT_NEAR(fixes[0] - 810, 60, 3) << "a second of holding";
    EXPECT_EQ(FramesOf(trace, " sound sfx golpeTierra").size(), breaks.size());

    // The fuel runs out: the game is over once, however long the breaches drain the empty bar.
    const std::vector<long> over = FramesOf(log, " GameOver");
    ASSERT_EQ(over.size(), 1u) << log;
    EXPECT_GT(over[0], fixes[0]);
    EXPECT_EQ(FramesOf(trace, " trigger HUD Down"), over);
    EXPECT_EQ(FramesOf(trace, " sound ui fd1"), over);
    EXPECT_EQ(FramesOf(trace, " trigger HUD Up"), std::vector<long>{1900});

    // Every sound the game asks for is in the sound manager's lists; nothing went wrong.
    EXPECT_TRUE(FramesOf(log, "SoundManager:").empty()) << log;
    EXPECT_TRUE(FramesOf(log, "script step").empty()) << log;
    EXPECT_TRUE(FramesOf(log, "exception").empty()) << log;
    EXPECT_TRUE(FramesOf(log, "fixed").empty()) << "a repair is traced, not logged: " << log;
}

TEST(ValvebashSceneTest, TheGameOverPanelShowsTheResultAndTheBestIsKeptAcrossRuns) {
    const std::string dir = TempDir("valvebash-records");
    const std::string data = dir + "/saved/tarvelo";  // made when first written
    // A player who beats the first thieves, then one who closes the tutorial and beats none.
    std::string script = Script();
    script = script.substr(0, script.rfind(",\n {\"frame\": 1900")) + "]";
    std::ofstream(dir + "/good.json") << script;
    std::ofstream(dir + "/idle.json") << R"([{"frame": 60, "click": "HUD/Tutorial/PlayButton"}])";
    auto run = [&](const std::string& name) {
        std::string out;
        EXPECT_EQ(RunGame("--headless --scene Valvebash --seed 5 --frames 2000 --data-dir " + data + " --script " + dir + "/" +
                              name + ".json --log " + dir + "/" + name + ".txt",
                          out),
                  0)
            << out;
        return ReadText(dir + "/" + name + ".txt");
    };

    const std::string first = run("good");
    const size_t defeats = FramesOf(first, " name: ValvebashThief_").size();
    ASSERT_GE(defeats, 2u) << first;
    const std::string beaten = std::to_string(defeats);
    // Shown once, when the fuel ran out, and stored at once.
    EXPECT_EQ(FramesOf(first, " HUD: Valvebash result " + beaten + ", a new best"), FramesOf(first, " GameOver")) << first;
    EXPECT_EQ(ReadText(data + "/store.txt"), "Valvebash " + beaten + "\n");

    const std::string second = run("idle");
    EXPECT_EQ(FramesOf(second, " HUD: Valvebash result 0, best " + beaten).size(), 1u) << second;
    EXPECT_EQ(ReadText(data + "/store.txt"), "Valvebash " + beaten + "\n");
}

TEST(ValvebashSceneTest, AMonkeyPlaysItWithoutFaults) {
    const std::string dir = TempDir("valvebash-monkey");
    std::string out;
    ASSERT_EQ(RunGame("--headless --scene Valvebash --seed 11 --monkey 12 --frames 6000 --data-dir " + dir + " --log " + dir + "/log.txt", out), 0)
        << out;
    const std::string log = ReadText(dir + "/log.txt");
    EXPECT_TRUE(FramesOf(log, "exception").empty()) << log;
    EXPECT_TRUE(FramesOf(log, "SoundManager:").empty()) << log;
    EXPECT_TRUE(FramesOf(log, "without a Tarvelo.Valvebash").empty()) << log;
}

TEST(ValvebashSceneTest, TwentyMonkeysFindTheGamePausedExactlyWhileAPauseMenuOrTutorialPanelShows) {
    // Each run checks between every two frames that the time scale is 0 exactly while the HUD's
    // pause menu or tutorial panel shows; a failure ends the run with status 1, the frame and the seed.
    const std::string dir = TempDir("valvebash-monkeys");
    for (int seed = 1; seed <= 20; ++seed) {
        SCOPED_TRACE(seed);
        std::string out;
        EXPECT_EQ(RunGame("--headless --scene Valvebash --seed " + std::to_string(seed) + " --monkey 20 --frames 6000 --data-dir " +
                              dir + " --log " + dir + "/log.txt",
                          out),
                  0)
            << out;
        const std::string log = ReadText(dir + "/log.txt");
        EXPECT_TRUE(FramesOf(log, "monkey check failed").empty()) << log;
        EXPECT_TRUE(FramesOf(log, "exception").empty()) << log;
    }
}

}  // namespace
}  // namespace valvebash_test
