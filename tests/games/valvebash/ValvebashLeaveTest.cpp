// Leaving the leak-repair game through the HUD always ends in a scene change, whatever order
// Home, Restart and Continue are pressed in, within one scene or across a restart.
#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/EngineFixture.h"

namespace {

/// The frames at which the trace shows a scene activating after `from`.
std::string ScenesAfter(const std::string& trace, int from) {
    std::istringstream in(trace);
    std::string line, out;
    while (std::getline(in, line)) {
        std::istringstream ls(line);
        int frame = 0;
        std::string kind, name;
        if (ls >> frame >> kind >> name && kind == "scene" && frame > from) out += std::to_string(frame) + " " + name + "\n";
    }
    return out;
}

TEST(ValvebashLeaveTest, EveryLeaveEndsInASceneChange) {
    const std::string dir = testing_support::TempDir("leave");
    const struct {
        const char* name;
        const char* steps;
        int lastLeave;
        const char* firstScene;  // the first scene that activates after the last leave
    } cases[] = {
        // Home, then Restart in the same menu while the first leave waits, then Home again in
        // the restarted game while the first transition is still pending.
        {"home-restart-home",
         R"([{"frame":60,"click":"HUD/Tutorial/PlayButton"},{"frame":120,"click":"HUD/TopBar/PauseButton"},
             {"frame":180,"click":"HUD/PauseMenu/HomeButton"},{"frame":250,"click":"HUD/PauseMenu/RestartButton"},
             {"frame":320,"click":"HUD/Tutorial/PlayButton"},{"frame":350,"click":"HUD/TopBar/PauseButton"},
             {"frame":362,"click":"HUD/PauseMenu/HomeButton"}])",
         362, "0_main_scene"},
        // Restart at once right after Home: the restart wins, and a later Home still leaves.
        {"home-then-restart",
         R"([{"frame":60,"click":"HUD/Tutorial/PlayButton"},{"frame":120,"click":"HUD/TopBar/PauseButton"},
             {"frame":180,"click":"HUD/PauseMenu/HomeButton"},{"frame":182,"click":"HUD/PauseMenu/RestartButton"},
             {"frame":260,"click":"HUD/Tutorial/PlayButton"},{"frame":290,"click":"HUD/TopBar/PauseButton"},
             {"frame":302,"click":"HUD/PauseMenu/HomeButton"}])",
         302, "0_main_scene"},
        // Home twice in a row starts one change.
        {"home-twice",
         R"([{"frame":60,"click":"HUD/Tutorial/PlayButton"},{"frame":120,"click":"HUD/TopBar/PauseButton"},
             {"frame":180,"click":"HUD/PauseMenu/HomeButton"},{"frame":181,"click":"HUD/PauseMenu/HomeButton"}])",
         181, "0_main_scene"},
    };
    for (const auto& c : cases) {
        const std::string script = dir + "/" + c.name + ".json";
        const std::string trace = dir + "/" + c.name + ".trace";
        std::ofstream(script) << c.steps;
        std::string out;
        ASSERT_EQ(testing_support::RunGame("--headless --scene Valvebash --frames " + std::to_string(c.lastLeave + 300) +
                                               " --script " + script + " --trace " + trace + " --data-dir " + dir + "/data --log " + trace + ".log",
                                           out),
                  0)
            << c.name << ": " << out;
        EXPECT_EQ(testing_support::ReadText(trace + ".log").find("cannot be pressed"), std::string::npos)
            << c.name << ": every press lands";
        const std::string scenes = ScenesAfter(testing_support::ReadText(trace), c.lastLeave);
        EXPECT_NE(scenes.find(std::string(" ") + c.firstScene + "\n"), std::string::npos)
            << c.name << ": scenes after frame " << c.lastLeave << ":\n" << scenes;
    }
}

TEST(ValvebashLeaveTest, TheRunChecksHoldOverLeavesThatOnceLockedTheHUD) {
    // Scripted runs check the same rules as the monkey between every two frames: the time scale
    // agrees with the panels, and every leave changes the scene within 300 frames.
    const std::string dir = testing_support::TempDir("leave-checks");
    const struct {
        const char* name;
        const char* steps;
        int frames;
    } cases[] = {
        {"home-restart-home",
         R"([{"frame":60,"click":"HUD/Tutorial/PlayButton"},{"frame":120,"click":"HUD/TopBar/PauseButton"},{"frame":180,"click":"HUD/PauseMenu/HomeButton"},{"frame":250,"click":"HUD/PauseMenu/RestartButton"},{"frame":320,"click":"HUD/Tutorial/PlayButton"},{"frame":350,"click":"HUD/TopBar/PauseButton"},{"frame":362,"click":"HUD/PauseMenu/HomeButton"}])",
         362 + 400},
        {"play-twice-in-a-frame",
         R"([{"frame":60,"click":"HUD/Tutorial/PlayButton"},{"frame":60,"click":"HUD/Tutorial/PlayButton"},{"frame":120,"click":"HUD/TopBar/PauseButton"},{"frame":121,"click":"HUD/PauseMenu/ResumeButton"},{"frame":121,"click":"HUD/PauseMenu/ResumeButton"}])",
         300},
    };
    for (const auto& c : cases) {
        const std::string script = dir + "/" + c.name + ".json";
        std::ofstream(script) << c.steps;
        std::string out;
        EXPECT_EQ(testing_support::RunGame("--headless --scene Valvebash --frames " + std::to_string(c.frames) + " --script " + script +
                                               " --data-dir " + dir + "/data",
                                           out),
                  0)
            << c.name << ": " << out;
        EXPECT_EQ(out.find("check failed"), std::string::npos) << c.name << ": " << out;
    }
}

}  // namespace
