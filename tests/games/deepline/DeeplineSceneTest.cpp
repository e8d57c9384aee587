// The scene "Deepline" played through the real binary, headless, seeded and scripted: one dive closes the
// tutorial, swims aside from the first hazards, reaches the crank, turns it ten seconds, floats back up and
// wins once; another dive meets a hazard and is lost once.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/EngineFixture.h"

namespace deepline_test {
namespace {

using testing_support::FramesOf;
using testing_support::FramesExactly;
using testing_support::ReadText;
using testing_support::RunGame;
using testing_support::TempDir;

struct DiveRun {
    std::string log, trace;
};

DiveRun Dive(const std::string& name, int seed, const std::string& script, int frames) {
    const std::string dir = TempDir(name);
    std::ofstream(dir + "/script.json") << script;
    std::string out;
    EXPECT_EQ(RunGame("--headless --scene Deepline --seed " + std::to_string(seed) + " --frames " + std::to_string(frames) +
                          " --data-dir " + dir + " --script " + dir + "/script.json --log " + dir + "/log.txt --trace " +
                          dir + "/trace.txt",
                      out),
              0)
        << out;
    return {ReadText(dir + "/log.txt"), ReadText(dir + "/trace.txt")};
}

TEST(DeeplineSceneTest, ADiveDownToTheCrankAndBackUpWinsOnce) {
    // Three left swipes once swipes are accepted keep him beside the hazards' column; at the bottom a
    // right swipe carries him on to the crank.
    const DiveRun r = Dive("deepline-win", 30,
                       "[{\"frame\": 30, \"click\": \"HUD/Tutorial/PlayButton\"},"
                       " {\"frame\": 215, \"key\": \"Left\"}, {\"frame\": 245, \"key\": \"Left\"},"
                       " {\"frame\": 275, \"key\": \"Left\"}, {\"frame\": 1520, \"key\": \"Right\"}]",
                       4300);
    EXPECT_FALSE(FramesOf(r.trace, " sound ambient BubblesInCaveModify").empty()) << r.trace;
    EXPECT_FALSE(FramesOf(r.trace, " sound music bensound_deepblue_recortado").empty());
    EXPECT_FALSE(FramesOf(r.trace, " trigger Counter start").empty());
    EXPECT_EQ(FramesOf(r.trace, " trigger HUD DisableTutorial"), std::vector<long>{30});
    EXPECT_FALSE(FramesOf(r.log, " JellyfishEvent: 1").empty()) << r.log;

    // Ten turns of the valve a second apart, then the ascent.
    const std::vector<long> valve = FramesOf(r.trace, " sound sfx valvula");
    ASSERT_EQ(valve.size(), 10u) << r.trace;
    EXPECT_NEAR(valve.back() - valve.front(), 9 * 60, 2);
    const std::vector<long> turn = FramesExactly(r.log, "ChangeDirection");
    ASSERT_EQ(turn.size(), 1u) << r.log;
    EXPECT_NEAR(turn[0] - valve.front(), 600, 2);
    EXPECT_FALSE(FramesOf(r.log, " toUp: True").empty());

    // The finish: the win display at once, the panel ("Down") once 1.5 s later, never a loss.
    const std::vector<long> win = FramesOf(r.trace, " trigger Win WinCondition");
    ASSERT_EQ(win.size(), 1u) << r.trace;
    EXPECT_GT(win[0], turn[0]);
    const std::vector<long> down = FramesOf(r.trace, " trigger HUD Down");
    ASSERT_EQ(down.size(), 1u);
    EXPECT_NEAR(down[0] - win[0], 90, 2);
    EXPECT_EQ(FramesOf(r.trace, " sound ui fd1").size(), 1u);
    EXPECT_TRUE(FramesExactly(r.log, "Perdiste").empty());
    EXPECT_FALSE(FramesOf(r.log, " HUD: Deepline result").empty()) << "the depth is offered as the stage's best";
}

TEST(DeeplineSceneTest, AHazardEndsTheDiveOnce) {
    // The pause menu's restart (the manager's own operation) reloads the scene at the end of that frame,
    // un-paused; then nobody swims, and the first jellyfish rises into him.
    const DiveRun r = Dive("deepline-loss", 5,
                           "[{\"frame\": 30, \"click\": \"HUD/Tutorial/PlayButton\"}, {\"frame\": 120, \"key\": \"Escape\"},"
                           " {\"frame\": 140, \"click\": \"HUD/PauseMenu/RestartButton\"},"
                           " {\"frame\": 180, \"click\": \"HUD/Tutorial/PlayButton\"}]",
                           900);
    EXPECT_EQ(FramesOf(r.trace, " scene Deepline"), (std::vector<long>{1, 140})) << r.trace;
    const std::vector<long> lost = FramesExactly(r.log, "Perdiste");
    ASSERT_EQ(lost.size(), 1u) << r.log;
    EXPECT_GT(lost[0], 180);
    EXPECT_EQ(FramesOf(r.trace, " sound sfx electric3").size(), 1u) << r.trace;
    EXPECT_EQ(FramesOf(r.trace, " sound ui fd1").size(), 1u);
    EXPECT_EQ(FramesOf(r.trace, " trigger HUD Down").size(), 1u);
    EXPECT_TRUE(FramesOf(r.trace, " trigger Win WinCondition").empty());
}

TEST(DeeplineSceneTest, TheWheelsDeeplineCardStartsADive) {
    const std::string dir = TempDir("deepline-wheel");
    std::ofstream(dir + "/script.json") << "[{\"frame\": 60, \"key\": \"Right\"},"
                                           " {\"frame\": 150, \"click\": \"Menu/Cards/Deepline\"},"
                                           " {\"frame\": 220, \"click\": \"Menu/Cards/Deepline/Panel/PlayButton\"}]";
    std::string out;
    ASSERT_EQ(RunGame("--headless --scene 0_main_scene --frames 420 --data-dir " + dir + " --script " + dir +
                          "/script.json --log " + dir + "/log.txt --trace " + dir + "/trace.txt",
                      out),
              0)
        << out;
    const std::string trace = ReadText(dir + "/trace.txt");
    const std::string log = ReadText(dir + "/log.txt");
    EXPECT_EQ(FramesOf(trace, " scene Deepline").size(), 1u) << trace;
    EXPECT_EQ(log.find("coming soon"), std::string::npos) << log;
    EXPECT_FALSE(FramesOf(trace, " trigger HUD StartTutorial").empty()) << "the dive opens on its tutorial";
}

TEST(DeeplineSceneTest, TwentyMonkeysFindTheGamePausedExactlyWhileAPauseMenuOrTutorialPanelShows) {
    // Each run checks between every two frames that the time scale is 0 exactly while the HUD's pause
    // menu or tutorial panel shows; a failure ends the run with status 1, the frame and the seed.
    const std::string dir = TempDir("deepline-monkeys");
    for (int seed = 1; seed <= 20; ++seed) {
        SCOPED_TRACE(seed);
        std::string out;
        EXPECT_EQ(RunGame("--headless --scene Deepline --seed " + std::to_string(seed) + " --monkey 20 --frames 6000 --data-dir " +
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
}  // namespace deepline_test
