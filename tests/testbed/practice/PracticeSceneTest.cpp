// The practice range played by the real binary from a script, read back through the trace and the
// log: the tutorial panel pauses the start, the countdown and two guide windows lead into play, taps
// score, a tap on the pause
// button pauses, the resume button resumes, the timer runs out, restart reloads the scene behind the
// transition, and continue (to a menu scene this build does not have) opens the screen again.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/EngineFixture.h"

namespace {

using testing_support::ReadText;
using testing_support::RunTestbed;
using testing_support::TempDir;

struct Line {
    int64_t frame = -1;
    std::string text;
};

std::vector<Line> Lines(const std::string& file) {
    std::vector<Line> out;
    std::istringstream in(ReadText(file));
    std::string line;
    while (std::getline(in, line)) {
        const size_t space = line.find(' ');
        if (space == std::string::npos) continue;
        out.push_back({std::stoll(line.substr(0, space)), line.substr(space + 1)});
    }
    return out;
}

/// The frame of the n-th line (from 0) equal to the text, or -1.
int64_t FrameOf(const std::vector<Line>& lines, const std::string& text, int n = 0) {
    for (const Line& l : lines) {
        if (l.text == text && n-- == 0) return l.frame;
    }
    return -1;
}

int CountOf(const std::vector<Line>& lines, const std::string& prefix) {
    int n = 0;
    for (const Line& l : lines) n += l.text.rfind(prefix, 0) == 0;
    return n;
}

class PracticeSceneTest : public ::testing::Test {
protected:
    void SetUp() override { dir_ = TempDir("practice"); }
    std::string dir_;
};

TEST_F(PracticeSceneTest, StartCountdownGuidePauseResumeGameOverRestartAndContinue) {
    const std::string script = dir_ + "/script.json";
    std::ofstream(script) << R"([
      {"frame": 60, "click": "HUD/Tutorial/PlayButton"},
      {"frame": 320, "tap": [100, 300]},
      {"frame": 420, "tap": [100, 300]},
      {"frame": 450, "tap": {"object": "Target"}},
      {"frame": 480, "tap": {"object": "Target"}},
      {"frame": 510, "tap": [474, 894]},
      {"frame": 570, "click": "HUD/PauseMenu/ResumeButton"},
      {"frame": 900, "click": "HUD/GameOver/RestartButton"},
      {"frame": 1140, "click": "HUD/Tutorial/PlayButton"},
      {"frame": 1400, "tap": [474, 894]},
      {"frame": 1430, "click": "HUD/PauseMenu/HomeButton"}
    ])";
    const std::string trace = dir_ + "/trace.txt";
    const std::string log = dir_ + "/log.txt";
    std::string out;
    ASSERT_EQ(RunTestbed("--headless --scene practice --frames 1700 --seed 7 --script " + script + " --trace " + trace +
                          " --log " + log + " --data-dir " + dir_,
                      out),
              0)
        << out;
    const std::vector<Line> t = Lines(trace);
    const std::vector<Line> l = Lines(log);

    // Start: the scene opens behind the transition and the tutorial panel pauses it at once.
    EXPECT_EQ(FrameOf(t, "scene practice"), 1);
    EXPECT_EQ(FrameOf(t, "trigger Transition final"), 2);
    EXPECT_EQ(FrameOf(t, "trigger HUD StartTutorial"), 2);
    EXPECT_EQ(FrameOf(t, "pause HUD"), 2);
    EXPECT_EQ(FrameOf(t, "trigger Counter start"), 2);
    // The panel's button resumes; the countdown, held meanwhile, then runs its 3.6 s (its first frame
    // ran before the pause; the frame of the click began paused).
    EXPECT_EQ(FrameOf(t, "resume HUD"), 60);
    EXPECT_EQ(FrameOf(l, "practice: guide"), 60 + 215);
    // The first game of the run is guided by two tutorial windows, each closed by a touch; play starts
    // when the last one is put away.
    EXPECT_EQ(FrameOf(l, "practice: play"), 420);
    EXPECT_EQ(FrameOf(l, "practice: hit 1"), 450);
    EXPECT_EQ(FrameOf(l, "practice: hit 2"), 480);
    // A finger on the pause button (pressed as it lifts) pauses; the menu's resume button resumes.
    EXPECT_EQ(FrameOf(t, "trigger HUD Pause"), 511);
    EXPECT_EQ(FrameOf(t, "pause HUD", 1), 511);
    EXPECT_EQ(FrameOf(t, "timescale 0", 1), 511);
    EXPECT_EQ(FrameOf(t, "resume HUD", 1), 570);
    // The timer runs out: 4 s less two speed-ups of 0.15 s (222 frames) after the last hit, not
    // counting the 60 frames that began paused.
    const int64_t lost = FrameOf(l, "practice: game over, score 2");
    EXPECT_EQ(lost, 480 + 222 + 60);
    EXPECT_EQ(FrameOf(t, "sound ui fd1"), lost);
    EXPECT_EQ(FrameOf(t, "trigger HUD Down"), lost);
    // Restart: "Up", 1 s, then the transition; the scene comes back 2 s later, unguided this time.
    EXPECT_EQ(FrameOf(t, "trigger HUD Up"), 900);
    EXPECT_EQ(FrameOf(t, "trigger Transition init"), 960);
    EXPECT_EQ(FrameOf(t, "scene practice", 1), 1080);
    EXPECT_EQ(FrameOf(t, "trigger Transition final", 1), 1081);
    EXPECT_EQ(FrameOf(t, "pause HUD", 2), 1081);
    EXPECT_EQ(FrameOf(l, "practice: play", 1), 1140 + 215);
    EXPECT_EQ(CountOf(l, "practice: guide"), 1);
    // Continue from the pause menu: it resumes and leaves 1 s later for the menu scene, 2 s behind
    // the transition; in a build without that scene the engine refuses it and the transition opens
    // again at once, and the game goes on.
    EXPECT_EQ(FrameOf(t, "pause HUD", 3), 1401);
    EXPECT_EQ(FrameOf(t, "resume HUD", 3), 1430);
    EXPECT_EQ(FrameOf(t, "trigger HUD Up", 1), 1430);
    EXPECT_EQ(FrameOf(t, "trigger Transition init", 1), 1490);
    if (FrameOf(t, "scene 0_main_scene") >= 0) {
        EXPECT_EQ(FrameOf(t, "scene 0_main_scene"), 1610);
        EXPECT_EQ(FrameOf(t, "trigger Transition final", 2), 1611);
    } else {
        EXPECT_NE(ReadText(log).find("unknown scene \"0_main_scene\""), std::string::npos);
        EXPECT_EQ(FrameOf(t, "trigger Transition final", 2), 1491);
        EXPECT_EQ(CountOf(t, "scene "), 3);
    }
    EXPECT_EQ(CountOf(l, "practice: game over"), 1);
    EXPECT_EQ(out.find("exception"), std::string::npos) << out;
}

}  // namespace
