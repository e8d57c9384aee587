// The scene "Tankrush" played through the real binary, headless, seeded and scripted: the tutorial
// is closed, the countdown starts play, enemies come and some are tapped until wrecked, the rest
// drain the fuel, the game-over panel comes once with the defeats as the stage's record, and its
// continue button leaves for the main menu. Monkeys play it at random without faults and find the
// game paused exactly while a pause menu or tutorial shows.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/EngineFixture.h"

namespace tankrush_test {
namespace {

using testing_support::FramesOf;
using testing_support::ReadText;
using testing_support::RunGame;
using testing_support::TempDir;

/// A player: closes the tutorial, taps the left lane's first slot while the first enemies come,
/// then lets them drain the truck and leaves from the game-over panel.
std::string Script() {
    std::ostringstream s;
    s << "[{\"frame\": 60, \"click\": \"HUD/Tutorial/PlayButton\"}";
    // The left lane's first slot, (-1.72, 0.45) in the world, on the 540x960 screen.
    for (int frame = 400; frame < 1000; frame += 10) s << ",\n {\"frame\": " << frame << ", \"tap\": [105, 510]}";
    s << ",\n {\"frame\": 2600, \"click\": \"HUD/GameOver/ContinueButton\"}]";
    return s.str();
}

TEST(TankrushSceneTest, TutorialCountdownEnemiesWreckedFuelRunsOutGameOverOnceAndBackToTheMenu) {
    const std::string dir = TempDir("tankrush-scene");
    std::ofstream(dir + "/script.json") << Script();
    std::string out;
    ASSERT_EQ(RunGame("--headless --scene Tankrush --seed 5 --frames 2900 --data-dir " + dir + " --script " + dir +
                          "/script.json --log " + dir + "/log.txt --trace " + dir + "/trace.txt",
                      out),
              0)
        << out;
    const std::string log = ReadText(dir + "/log.txt");
    const std::string trace = ReadText(dir + "/trace.txt");

    // The start: ambience, music, countdown armed, tutorial pausing until closed.
    EXPECT_EQ(FramesOf(trace, " scene Tankrush").size(), 1u) << trace;
    EXPECT_EQ(FramesOf(trace, " sound ambient Road").size(), 1u);
    EXPECT_EQ(FramesOf(trace, " sound music Man_Down").size(), 1u);
    EXPECT_EQ(FramesOf(trace, " trigger Counter start").size(), 1u);
    EXPECT_EQ(FramesOf(trace, " trigger HUD StartTutorial").size(), 1u);
    EXPECT_EQ(FramesOf(trace, " trigger HUD DisableTutorial"), std::vector<long>{60});

    // Enemies come and attack; some are wrecked by the taps, each hit with the punch.
    const std::vector<long> spawns = FramesOf(log, " type: ");
    ASSERT_GE(spawns.size(), 4u) << log;
    EXPECT_GT(spawns[0], 60 + 120) << "none before the countdown ends";
    EXPECT_FALSE(FramesOf(trace, "(Clone) startAttack").empty());
    const std::vector<long> punches = FramesOf(trace, " sound sfx RealisticPunch");
    EXPECT_GE(punches.size(), 6u) << trace;

    // The fuel runs out: the game is over once, with the defeats shown and kept as the record.
    const std::vector<long> over = FramesOf(trace, " trigger HUD Down");
    ASSERT_EQ(over.size(), 1u) << trace;
    EXPECT_EQ(FramesOf(trace, " sound ui fd1"), over);
    EXPECT_EQ(FramesOf(log, " HUD: Tankrush result "), over) << log;
    EXPECT_GT(over[0], 1000);
    EXPECT_EQ(FramesOf(trace, " trigger HUD Up"), std::vector<long>{2600});
    const std::vector<long> menu = FramesOf(trace, " scene 0_main_scene");
    ASSERT_EQ(menu.size(), 1u) << trace;
    EXPECT_GT(menu[0], 2600);

    EXPECT_TRUE(FramesOf(log, "SoundManager:").empty()) << log;
    EXPECT_TRUE(FramesOf(log, "script step").empty()) << log;
    EXPECT_TRUE(FramesOf(log, "exception").empty()) << log;
    // Four defeats raise the round at the next spawn (not the first spawn), and the interval
    // becomes the row's 1.5 s.
    const std::vector<long> roundUp = FramesOf(log, " round: 1");
    ASSERT_EQ(roundUp.size(), 1u) << log;
    EXPECT_GT(roundUp[0], spawns[3]);
    const std::vector<long> after = FramesOf(log, " type: ");
    for (size_t i = 1; i < after.size(); ++i) {
        if (after[i - 1] == roundUp[0] && after[i] < over[0]) {
            EXPECT_NEAR(after[i] - after[i - 1], 91, 2);
        }
    }
    const std::string store = ReadText(dir + "/store.txt");
    EXPECT_EQ(store.rfind("Tankrush ", 0), 0u) << store;
}

TEST(TankrushSceneTest, MonkeysPlayItWithoutFaultsAndFindItPausedExactlyWhileAPanelPauses) {
    const std::string dir = TempDir("tankrush-monkeys");
    for (int seed = 1; seed <= 8; ++seed) {
        SCOPED_TRACE(seed);
        std::string out;
        EXPECT_EQ(RunGame("--headless --scene Tankrush --seed " + std::to_string(seed) + " --monkey 20 --frames 5000 --data-dir " +
                              dir + " --log " + dir + "/log.txt",
                          out),
                  0)
            << out;
        const std::string log = ReadText(dir + "/log.txt");
        EXPECT_TRUE(FramesOf(log, "monkey check failed").empty()) << log;
        EXPECT_TRUE(FramesOf(log, "exception").empty()) << log;
        EXPECT_TRUE(FramesOf(log, "SoundManager:").empty()) << log;
    }
}

}  // namespace
}  // namespace tankrush_test
