// The whole way through the game's shell, run by the real binary headless from the start-up scene:
// the logo, the wheel turned both ways, the leak-repair game started from its card, lost, and the
// HUD's continue button back to the wheel, read back through the trace and the log.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/EngineFixture.h"

namespace menu_test {
namespace {

using testing_support::FramesOf;
using testing_support::ReadText;
using testing_support::RunGame;
using testing_support::TempDir;

/// The scene activations in order.
std::string Scenes(const std::string& trace) {
    std::string out;
    std::istringstream in(trace);
    std::string line;
    while (std::getline(in, line)) {
        const size_t at = line.find(" scene ");
        if (at != std::string::npos) out += (out.empty() ? "" : " > ") + line.substr(at + 7);
    }
    return out;
}

TEST(MenuFlowTest, FromStartUpThroughTheLogoAndTheWheelIntoTheLeakRepairGameAndBack) {
    const std::string dir = TempDir("menu-flow");
    // The continue button is pressed every second once the game may be over: the first press that
    // finds the game-over panel leaves, whenever the fuel runs out.
    std::ostringstream script;
    script << R"([
      {"frame": 740, "swipe": [[420, 250], [120, 260]], "frames": 6},
      {"frame": 790, "swipe": [[120, 250], [420, 260]], "frames": 6},
      {"frame": 840, "click": "Menu/Cards/Valvebash"},
      {"frame": 870, "click": "Menu/Cards/Valvebash/Panel/PlayButton"},
      {"frame": 875, "click": "Menu/Cards/Valvebash/Panel/PlayButton"},
      {"frame": 1060, "click": "HUD/Tutorial/PlayButton"})";
    for (int frame = 1500; frame <= 4200; frame += 60) {
        script << ",\n      {\"frame\": " << frame << R"(, "click": "HUD/GameOver/ContinueButton"})";
    }
    script << "]";
    std::ofstream(dir + "/script.json") << script.str();
    std::string out;
    ASSERT_EQ(RunGame("--headless --seed 3 --frames 4600 --data-dir " + dir + " --script " + dir + "/script.json --log " + dir + "/log.txt --trace " +
                          dir + "/trace.txt",
                      out),
              0)
        << out;
    const std::string log = ReadText(dir + "/log.txt");
    const std::string trace = ReadText(dir + "/trace.txt");

    EXPECT_EQ(Scenes(trace), "startup > MainMenu > 0_main_scene > Valvebash > 0_main_scene") << trace;
    // 3 s of start-up, then 2 s behind the transition.
    EXPECT_EQ(FramesOf(trace, " scene MainMenu"), std::vector<long>{301});
    EXPECT_EQ(FramesOf(trace, " trigger Transition init").front(), 181);
    // The logo's music 4 s into its scene, playing on into the wheel; the wheel starts it again
    // only after the game stopped it.
    const std::vector<long> menuMusic = FramesOf(trace, " sound music bensound_happyrock");
    ASSERT_EQ(menuMusic.size(), 2u) << trace;
    EXPECT_EQ(menuMusic[0], 301 + 241);
    const std::vector<long> wheels = FramesOf(trace, " scene 0_main_scene");
    ASSERT_EQ(wheels.size(), 2u);
    EXPECT_EQ(menuMusic[1], wheels[1] + 1);

    // The wheel turned left and back, each swipe logged with its gear sound.
    EXPECT_EQ(FramesOf(log, " OnLeftSwipe").size(), 1u) << log;
    EXPECT_EQ(FramesOf(log, " OnRightSwipe").size(), 1u) << log;
    EXPECT_EQ(FramesOf(trace, " sound ui engranaje").size(), 2u);

    // One change for two presses of play; the game ran, was lost, and continue led back.
    const std::vector<long> game = FramesOf(trace, " scene Valvebash");
    ASSERT_EQ(game.size(), 1u);
    EXPECT_EQ(game[0], 870 + 120);
    const std::vector<long> over = FramesOf(log, " GameOver");
    ASSERT_EQ(over.size(), 1u) << log;
    const std::vector<long> up = FramesOf(trace, " trigger HUD Up");
    ASSERT_EQ(up.size(), 1u) << trace;
    EXPECT_GT(up[0], over[0]);
    EXPECT_LE(up[0], over[0] + 60);
    EXPECT_EQ(wheels[1], up[0] + 60 + 120);  // 1 s of the HUD's leaving, 2 s behind the transition
    EXPECT_EQ(FramesOf(trace, " trigger Transition init").size(), 4u);  // start-up, logo, card, continue

    EXPECT_TRUE(FramesOf(log, "exception").empty()) << log;
    EXPECT_TRUE(FramesOf(log, "refused").empty()) << log;
    EXPECT_TRUE(FramesOf(log, "coming soon").empty()) << log;
    for (long f : FramesOf(log, "no button")) EXPECT_GE(f, wheels[1]) << log;  // the late presses, back in the menu
}

TEST(MenuFlowTest, AMonkeyOnTheWheelFindsNoFault) {
    const std::string dir = TempDir("menu-monkey");
    std::string out;
    // Its own data folder: the monkey presses the sound button, which saves its choice.
    ASSERT_EQ(RunGame("--headless --scene 0_main_scene --seed 2 --monkey 20 --frames 6000 --data-dir " + dir + "/data --log " +
                          dir + "/log.txt --trace " + dir + "/trace.txt",
                      out),
              0)
        << out;
    const std::string log = ReadText(dir + "/log.txt");
    EXPECT_FALSE(FramesOf(log, "Swipe").empty()) << log;
    EXPECT_TRUE(FramesOf(log, "exception").empty()) << log;
    EXPECT_TRUE(FramesOf(log, "refused").empty()) << log;
    EXPECT_TRUE(FramesOf(log, "no card for game").empty()) << log;
}

}  // namespace
}  // namespace menu_test
