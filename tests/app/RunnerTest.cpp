// The runner's command line, scripts and a whole headless run read back through the log and trace
// (on the test bed's runner, whose engine_check scene logs every input); the shipped runner knows
// only the player's scenes.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <csignal>
#include <filesystem>
#include <cstdio>
#include <fstream>
#include <string>

#include "app/DisplayCheck.h"
#include "app/Options.h"
#include "engine/app/ScriptInput.h"
#include "tests/support/EngineFixture.h"

namespace {

using testing_support::ReadText;
using testing_support::RunGame;
using testing_support::RunTestbed;
using testing_support::TempDir;

// The messages are matched as fragments, so a row fixes the option's name and the reason but not
// the full text. The number rows show that a word, a negative and a fraction are all refused, and
// the rates 0 and 1001 lie just outside the accepted range.
TEST(OptionsTest, BadUsageNamesTheOption) {
    const struct {
        std::vector<const char*> args;
        const char* message;
    } cases[] = {
        {{"--frames"}, "--frames needs a value"},
        {{"--frames", "ten"}, "--frames needs a whole number"},
        {{"--frames", "-3"}, "--frames needs a whole number"},
        {{"--seed", "1.5"}, "--seed needs a whole number"},
        {{"--monkey", "0"}, "--monkey needs a rate"},
        {{"--monkey", "1001"}, "--monkey needs a rate above 0 and at most 1000 actions a second"},
        {{"--size", "540"}, "--size needs WxH"},
        {{"--screenshot", "abc.png"}, "--screenshot needs FRAME:FILE.png"},
        {{"--screenshot", "10:shot.jpg"}, "--screenshot needs FRAME:FILE.png"},
        {{"--bogus"}, "unknown option \"--bogus\""},
        {{"--record"}, "--record needs a value"},
    };
    for (const auto& c : cases) {
        // The program's name takes slot 0, as in a real argv, so the options under test start at
        // index 1.
        std::vector<const char*> argv{"tarvelo"};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        Options o;
        std::string error;
        EXPECT_FALSE(o.Parse(static_cast<int>(argv.size()), argv.data(), error)) << c.message;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

// Covers a flag without a value, options with one, and an option given twice: the two screenshots
// are kept in the order they were given, so index 1 holds frame 60.
TEST(OptionsTest, GoodUsage) {
    const char* argv[] = {"tarvelo", "--headless", "--frames", "600", "--seed", "9", "--size", "1080x1920",
                          "--screenshot", "30:a.png", "--screenshot", "60:b.png", "--monkey", "4"};
    Options o;
    std::string error;
    // 14 is the number of entries in argv and has to change with the list.
    ASSERT_TRUE(o.Parse(14, argv, error)) << error;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.frames, 600);
    EXPECT_EQ(o.seed, 9u);
    EXPECT_EQ(o.width, 1080);
    // An ASSERT, because the next line indexes the second entry and would read past a shorter
    // list.
    ASSERT_EQ(o.screenshots.size(), 2u);
    EXPECT_EQ(o.screenshots[1].first, 60);
}

// A picked driver that shows nothing is accepted only if the request names that same driver. Names
// match without regard to case and as whole entries of a comma-separated list: "x11, offscreen"
// admits offscreen, while "offscreenx" does not, and asking for offscreen does not excuse dummy.
TEST(DisplayCheckTest, ADriverThatShowsNothingStopsTheRunUnlessAskedForByName) {
    const struct {
        const char* picked;
        const char* asked;
        bool noDisplay;
    } cases[] = {
        {"x11", "", false},
        {"wayland", "", false},
        {"x11", "offscreen", false},  // asked for another, got a real one
        {"KMSDRM", "", false},
        {"offscreen", "", true},  // the silent fallback
        {"dummy", "", true},
        {"evdev", "", true},
        {"offscreen", "x11", true},
        {"offscreen", "offscreen", false},  // tests and screenshots
        {"offscreen", "OFFSCREEN", false},
        {"offscreen", "x11, offscreen", false},
        {"dummy", "dummy", false},
        {"dummy", "offscreen", true},
        {"offscreen", "offscreenx", true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DisplayCheck::NoRealDisplay(c.picked, c.asked), c.noDisplay) << c.picked << " asked \"" << c.asked << "\"";
    }
}

// Step indexes count from 0, so the fault in the second step is reported as step 1. The text with
// a doubled comma is not valid JSON and has no step to name, so its row expects just "1:". A
// recording's header is accepted solely as the first step and at frame 0, which the rows with it
// second, or at frame 3, check separately.
TEST(ScriptTest, AMalformedScriptIsRefusedWithTheStepIndex) {
    const std::pair<const char*, const char*> cases[] = {
        {R"([{"frame": 10, "tap": [1, 2]}, {"tap": [1, 2]}])", "step 1: needs \"frame\""},
        {R"([{"frame": 10, "tap": [1]}])", "step 0: \"tap\" needs [x, y]"},
        {R"([{"frame": 10, "swipe": [[1, 2]]}])", "step 0: \"swipe\" needs"},
        {R"([{"frame": 10, "tap": [1, 2], "key": "A"}])", "step 0: needs exactly one of"},
        {R"([{"frame": 10, "hold": [1, 2], "frames": 0}])", "step 0: \"frames\" must be"},
        {R"([{"frame": 10, "jump": 1}])", "step 0: unknown key \"jump\""},
        {R"({"frame": 10})", "a script is a list of steps"},
        {"[{\"frame\": 10,,}]", "1:"},
        // A recording's raw steps and its header.
        {R"([{"frame": 10, "down": [1]}])", "step 0: \"down\" needs [x, y]"},
        {R"([{"frame": 10, "keyup": ""}])", "step 0: \"keyup\" needs a key name"},
        {R"([{"frame": 10, "mousedown": false}])", "step 0: \"mousedown\" needs true"},
        {R"([{"frame": 10, "view": [0, 960]}])", "step 0: \"view\" needs [width, height]"},
        {R"([{"frame": 10, "up": [1, 2], "finger": -1}])", "step 0: \"finger\" must be a whole number from 0"},
        {R"([{"frame": 10, "tap": [1, 2], "finger": 1}])", "step 0: \"finger\" belongs to down, move, up and cancel"},
        {R"([{"frame": 10, "move": [1, 2], "frames": 3}])", "step 0: a recorded step takes no \"frames\""},
        {R"([{"frame": 10, "down": [1, 2], "up": [1, 2]}])", "step 0: needs exactly one of"},
        {R"([{"frame": 10, "tap": [1, 2]}, {"frame": 0, "record": {"seed": 1, "size": [540, 960]}}])", "step 1: \"record\" is a recording's header"},
        {R"([{"frame": 3, "record": {"seed": 1, "size": [540, 960]}}])", "step 0: a recording's header is"},
        {R"([{"frame": 0, "record": {"seed": -1, "size": [540, 960]}}])", "step 0: \"record\" needs \"seed\""},
        {R"([{"frame": 0, "record": {"seed": "12x", "size": [540, 960]}}])", "step 0: \"record\" needs \"seed\""},
        {R"([{"frame": 0, "record": {"seed": 1, "size": [540, 10]}}])", "step 0: \"record\" needs \"size\""},
        {R"([{"frame": 0, "record": {"seed": 1, "size": [540, 960], "fps": 60}}])", "step 0: \"record\": unknown key \"fps\""},
    };
    for (const auto& [text, message] : cases) {
        // A new object per row keeps a refused script from affecting the next one.
        engine::ScriptInput s;
        std::string error;
        EXPECT_FALSE(s.Parse(text, error)) << text;
        EXPECT_NE(error.find(message), std::string::npos) << error;
    }
}

TEST(RunnerTest, HelpListsTheOptions) {
    std::string out;
    EXPECT_EQ(RunGame("--help", out), 0);
    // The list is kept by hand, so a new option is not checked until its name is added here.
    for (const char* opt : {"--scene", "--headless", "--frames", "--seed", "--script", "--monkey", "--log", "--trace",
                            "--screenshot", "--size", "--stats", "--data-dir", "--unpaced", "--record"}) {
        EXPECT_NE(out.find(opt), std::string::npos) << opt;
    }
}

// Exit code 2 means the run was refused over its arguments or the data they name. Code 1, in the
// tests further down, means that the arguments were fine but the display or a file failed.
TEST(RunnerTest, BadUsageExitsWithTwoBeforeTheFirstFrame) {
    std::string out;
    EXPECT_EQ(RunTestbed("--headless --frames x", out), 2);
    EXPECT_NE(out.find("--frames"), std::string::npos);
    EXPECT_EQ(RunTestbed("--headless --scene NoSuchScene", out), 2);
    EXPECT_NE(out.find("unknown scene \"NoSuchScene\"; known scenes:"), std::string::npos) << out;
    EXPECT_NE(out.find("engine_check"), std::string::npos) << out;
    const std::string dir = TempDir("badscript");
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before the runner opens it. The second step has a frame but no action, hence "step 1"
    // below.
    std::ofstream(dir + "/s.json") << R"([{"frame": 5, "tap": [1, 2]}, {"frame": 6}])";
    EXPECT_EQ(RunTestbed("--headless --scene engine_check --script " + dir + "/s.json", out), 2);
    EXPECT_NE(out.find("step 1"), std::string::npos) << out;
}

TEST(RunnerTest, ANamedSceneTheLoaderRefusesExitsWithTwoBeforeTheFirstFrame) {
    // An asset folder of its own (TARVELO_ASSETS) holding a scene with a fault in its data.
    const std::string dir = TempDir("refusedscene");
    // An ofstream does not create folders, so without this the scene file would silently not be
    // written.
    std::filesystem::create_directories(dir + "/assets/scenes");
    std::ofstream(dir + "/assets/scenes/Broken.json") << R"({"objects": [{"name": "Pipe", "components": [{"type": "NoSuchPart"}]}]})";
    // The runner then knows the scenes of this folder alone, which is why the list expected at the
    // end holds just Broken.
    const std::string env = "env TARVELO_ASSETS=" + dir + "/assets";
    std::string out;
    EXPECT_EQ(RunGame("--headless --frames 5 --data-dir " + dir + "/data --trace " + dir + "/trace.txt --scene Broken", out, env), 2)
        << out;
    EXPECT_NE(out.find("tarvelo: scene \"Broken\" refused: scenes/Broken.json: Pipe: unknown component \"NoSuchPart\""),
              std::string::npos)
        << out;
    EXPECT_EQ(ReadText(dir + "/trace.txt"), "") << "no frame ran, no scene came up";
    // An unknown name still is one.
    EXPECT_EQ(RunGame("--headless --scene Missing", out, env), 2);
    // Broken is listed although it cannot be loaded: being known depends on the name, not on the
    // scene's data being good.
    EXPECT_NE(out.find("unknown scene \"Missing\"; known scenes: Broken"), std::string::npos) << out;
}

/// Runs the test bed's runner; `signal` is the signal that ended it (0 when it exited).
int RunTestbedUntilItDies(const std::string& args, const std::string& env, std::string& output, int& signal) {
    // No core file from the deliberate crashes.
    const std::string cmd = "ulimit -c 0; exec env " + env + " " TARVELO_TESTBED_BINARY " " + args + " 2>&1";
    output.clear();
    FILE* p = popen(cmd.c_str(), "r");
    // Leaves `signal` unwritten, so the caller has to initialise it.
    if (!p) return -1;
    std::array<char, 4096> buf{};
    size_t n = 0;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) output.append(buf.data(), n);
    const int status = pclose(p);
    // The command uses exec, so the runner takes the shell's place and pclose reports its signal
    // directly. With a shell in between, a SIGSEGV would usually arrive as a normal exit with code
    // 128 + 11 = 139.
    signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    // A death by signal also gives -1, so `signal` has to be read to tell it from a failed start.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(RunnerTest, ARunThatDiesFromASignalSaysHowToReplayItAndDiesByThatSignal) {
    // The hook is a frame with an optional signal number: "50" alone ends in SIGSEGV, "50:6" in
    // SIGABRT and "50:8" in SIGFPE.
    const struct {
        const char* hook;
        int signal;
    } cases[] = {{"50", SIGSEGV}, {"50:6", SIGABRT}, {"50:8", SIGFPE}};
    for (const auto& c : cases) {
        std::string out;
        int signal = 0;
        // AddressSanitizer's own handlers would take these signals first and end the process their
        // own way, so they are switched off. The return value is ignored because it is -1 for a
        // run that dies as intended.
        RunTestbedUntilItDies("--headless --scene engine_check --frames 100 --seed 5",
                              std::string("ASAN_OPTIONS=handle_segv=0:handle_abort=0:handle_sigfpe=0 TARVELO_CRASH_AT_FRAME=") + c.hook,
                              out, signal);
        EXPECT_EQ(signal, c.signal) << c.hook << ": " << out;
        // The replay command asks for 50 frames, not the 100 of the original run, so that it ends
        // at the frame that died. The seed and frames come first and the other arguments follow as
        // they were given.
        EXPECT_NE(out.find("tarvelo: died at frame 50 (seed 5): signal " + std::to_string(c.signal) +
                           "; replay with --seed 5 --frames 50 --headless --scene engine_check\n"),
                  std::string::npos)
            << c.hook << ": " << out;
    }
}

TEST(RunnerTest, ARecordedRunReplaysToTheSameTraceWithItsSeedAndSize) {
    // The real game: the tutorial's button tapped, then taps over the pipeline; the thieves and
    // what the taps do to them depend on the seed.
    const std::string dir = TempDir("record");
    std::string script = R"([{"frame": 60, "tap": {"object": "PlayButton"}})";
    // Spreads 60 taps over frames 200 to 1380, inside the 1500-frame run. The multipliers scatter
    // them while x stays within 60 to 479 and y within 200 to 759: i = 1 gives frame 220 at (157,
    // 331), and i = 5 wraps round to frame 300 at (125, 295).
    for (int i = 0; i < 60; ++i) {
        script += ", {\"frame\": " + std::to_string(200 + i * 20) + ", \"tap\": [" + std::to_string(60 + (i * 97) % 420) + ", " +
                  std::to_string(200 + (i * 131) % 560) + "]}";
    }
    std::ofstream(dir + "/taps.json") << script << "]";
    // Ends in the bare data folder so that each run can append its own suffix, such as "-made".
    // Separate folders keep data saved by one run from changing the next and spoiling the
    // comparison of traces.
    const std::string common = " --headless --scene Valvebash --frames 1500 --log " + dir + "/log.txt --data-dir " + dir;
    std::string out;
    ASSERT_EQ(RunGame("--seed 7 --size 600x900 --script " + dir + "/taps.json --record " + dir + "/rec.json --trace " + dir +
                          "/made.txt" + common + "-made",
                      out),
              0)
        << out;
    const std::string recording = ReadText(dir + "/rec.json");
    EXPECT_NE(recording.find(R"({"frame": 0, "record": {"seed": 7, "size": [600, 900]}})"), std::string::npos) << recording;
    // The script tapped an object by name, but the recording holds a raw "down" at the same frame,
    // with coordinates in its place.
    EXPECT_NE(recording.find(R"({"frame": 60, "down": [)"), std::string::npos) << recording;
    // Neither --seed nor --size is passed, so both have to come from the recording's header.
    ASSERT_EQ(RunGame("--script " + dir + "/rec.json --trace " + dir + "/replayed.txt" + common + "-replayed", out), 0) << out;
    const std::string made = ReadText(dir + "/made.txt");
    // Without this, two traces in which the taps did nothing would also compare equal and the test
    // would prove little.
    EXPECT_NE(made.find(" defeated"), std::string::npos) << "the taps played: " << made;
    EXPECT_EQ(ReadText(dir + "/replayed.txt"), made);
    // The header's seed is what made it so: another seed given explicitly plays another game.
    ASSERT_EQ(RunGame("--seed 8 --script " + dir + "/rec.json --trace " + dir + "/other.txt" + common + "-other", out), 0) << out;
    // It also shows that a --seed on the command line wins over the header's.
    EXPECT_NE(ReadText(dir + "/other.txt"), made);
}

TEST(RunnerTest, RecordingRefusesWhatItCannotRecord) {
    const std::string dir = TempDir("recordrefused");
    // A click step gives an object's path instead of a position on the screen.
    std::ofstream(dir + "/click.json") << R"([{"frame": 60, "click": "HUD/Tutorial/PlayButton"}])";
    std::string out;
    EXPECT_EQ(RunTestbed("--headless --scene engine_check --monkey 5 --record " + dir + "/a.json", out), 2);
    EXPECT_NE(out.find("--record cannot be used with --monkey"), std::string::npos) << out;
    EXPECT_EQ(RunTestbed("--headless --scene engine_check --script " + dir + "/click.json --record " + dir + "/b.json", out), 2);
    EXPECT_NE(out.find("--record cannot record a --script's click steps"), std::string::npos) << out;
    // The folder does not exist, so the file cannot be opened. This is refused at the start with
    // 2, whereas a screenshot that cannot be written fails the run with 1.
    EXPECT_EQ(RunTestbed("--headless --scene engine_check --record /nonexistent-folder/c.json", out), 2);
    EXPECT_NE(out.find("tarvelo: --record: cannot write /nonexistent-folder/c.json"), std::string::npos) << out;
}

TEST(RunnerTest, AWindowWithoutADisplayExitsWithOneAtOnce) {
    std::string out;
    // With these variables removed, SDL has no display to find and no driver asked for by name, so
    // it may fall back to one that shows nothing. --stats is passed so that the absence of
    // "stats:" below means something.
    const int code = RunTestbed("--scene engine_check --frames 600 --stats", out, "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER");
    // Where SDL starts no driver at all, the runner fails earlier with another message and the
    // fallback cannot be tested.
    if (out.find("cannot open the window") != std::string::npos) GTEST_SKIP() << "SDL starts no video driver here: " << out;
    EXPECT_EQ(code, 1) << out;
    EXPECT_NE(out.find("no display: set DISPLAY, or use --headless"), std::string::npos) << out;
    EXPECT_EQ(out.find("stats:"), std::string::npos) << "no frame ran: " << out;
}

TEST(RunnerTest, AWindowRunKeepsItsDebugLogOffTheTerminal) {
    // The offscreen driver asked for by name runs, as the tests and screenshots use it.
    const std::string dir = TempDir("windowlog");
    std::string out;
    ASSERT_EQ(RunTestbed("--scene engine_check --frames 3 --unpaced", out, "env -u DISPLAY SDL_VIDEODRIVER=offscreen"), 0) << out;
    EXPECT_EQ(out.find("window:"), std::string::npos) << out;
    ASSERT_EQ(RunTestbed("--scene engine_check --frames 3 --log " + dir + "/log.txt", out, "env -u DISPLAY SDL_VIDEODRIVER=offscreen"), 0)
        << out;
    EXPECT_EQ(out.find("window:"), std::string::npos) << out;
    // Proves that the line is really written, so its absence from the terminal is not just a
    // missing message. The leading 0 is the frame, as in the other log lines.
    EXPECT_NE(ReadText(dir + "/log.txt").find("0 window: offscreen"), std::string::npos) << ReadText(dir + "/log.txt");
}

TEST(RunnerTest, AScreenshotThatCannotBeSavedFailsTheRunAndSaysWhich) {
    std::string out;
    // Frame 2 falls inside the five-frame run, so the screenshot is attempted and it is the saving
    // that fails.
    EXPECT_EQ(RunTestbed("--headless --scene engine_check --frames 5 --screenshot 2:/nonexistent-folder/shot.png", out), 1) << out;
    EXPECT_NE(out.find("screenshot /nonexistent-folder/shot.png: "), std::string::npos) << out;
}

TEST(RunnerTest, TheShippedRunnerKnowsOnlyThePlayersScenes) {
    std::string out;
    EXPECT_EQ(RunGame("--headless --scene bench_arcade", out), 2);
    // An ASSERT, because the substr below would throw if the text were not found.
    ASSERT_NE(out.find("unknown scene \"bench_arcade\"; known scenes:"), std::string::npos) << out;
    // Cuts off the start of the message, which repeats the refused name: "bench_arcade" there
    // would match "bench_" and fail the loop over hidden scenes.
    const std::string known = out.substr(out.find("known scenes:"));
    for (const char* scene : {"startup", "0_main_scene", "MainMenu", "Valvebash"}) {
        EXPECT_NE(known.find(scene), std::string::npos) << scene << " in " << known;
    }
    // Mostly prefixes, so that further bench and demo scenes are covered without being added here.
    for (const char* scene : {"bench_", "demo_", "engine_check", "practice"}) {
        EXPECT_EQ(known.find(scene), std::string::npos) << scene << " in " << known;
    }
    // The test bed's runner knows both.
    EXPECT_EQ(RunTestbed("--headless --scene NoSuchScene", out), 2);
    for (const char* scene : {"startup", "Valvebash", "bench_arcade", "demo_render", "practice"}) {
        EXPECT_NE(out.find(scene), std::string::npos) << scene << " in " << out;
    }
}

TEST(RunnerTest, AScriptedHeadlessRunIsReadBackThroughTheLogAndTrace) {
    const std::string dir = TempDir("scripted");
    std::ofstream(dir + "/s.json") << R"([
      {"frame": 5, "tap": [270, 300]},
      {"frame": 20, "swipe": [[100, 480], [400, 480]], "frames": 3},
      {"frame": 40, "key": "Left"}
    ])";
    std::string out;
    ASSERT_EQ(RunTestbed("--headless --scene engine_check --frames 120 --seed 3 --script " + dir + "/s.json --log " + dir +
                          "/log.txt --trace " + dir + "/trace.txt",
                      out),
              0)
        << out;
    const std::string log = ReadText(dir + "/log.txt");
    EXPECT_NE(log.find("5 touch 0 began 270 300"), std::string::npos) << log;
    EXPECT_NE(log.find("6 touch 0 ended 270 300"), std::string::npos) << log;
    EXPECT_NE(log.find("20 touch 0 began 100 480"), std::string::npos) << log;
    // The swipe covers 300 units in 3 frames, so it moves 100 a frame: began at 100 on frame 20,
    // 200 on frame 21 and ended at 400 on frame 23. A tap, by contrast, ends on the frame after it
    // began.
    EXPECT_NE(log.find("21 touch 0 moved 200 480"), std::string::npos) << log;
    EXPECT_NE(log.find("23 touch 0 ended 400 480"), std::string::npos) << log;
    EXPECT_NE(log.find("40 key Left"), std::string::npos) << log;
    const std::string trace = ReadText(dir + "/trace.txt");
    EXPECT_NE(trace.find(" scene engine_check"), std::string::npos) << trace;
}

TEST(RunnerTest, TenThousandFramesAllocateNothingInSteadyPlay) {
    std::string out;
    ASSERT_EQ(RunTestbed("--headless --scene engine_check --frames 10000 --stats", out), 0) << out;
    // The maximum matters as well as the mean: one allocation in some 9,940 frames is about 0.0001
    // a frame and would still print as 0.000.
    EXPECT_NE(out.find("heap allocations per frame in steady play (after frame 60): mean 0.000, max 0"), std::string::npos)
        << out;
    EXPECT_NE(out.find(": ok"), std::string::npos) << out;
}

TEST(RunnerTest, TheMonkeyMakesRateActionsASecondOfSimulatedTime) {
    const std::string dir = TempDir("monkey-rate");
    const struct {
        int rate;
        // The lowest rate gets ten times the frames so that it still makes about 100 actions,
        // enough for a 10% tolerance to mean something. At 1000 a second, several actions have to
        // fall in one frame.
        int frames;
    } rows[] = {{1, 6000}, {60, 600}, {1000, 600}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.rate);
        std::string out;
        ASSERT_EQ(RunGame("--headless --scene Valvebash --seed 4 --stats --monkey " + std::to_string(row.rate) + " --frames " +
                              std::to_string(row.frames) + " --data-dir " + dir,
                          out),
                  0)
            << out;
        const size_t at = out.find("stats: monkey: ");
        ASSERT_NE(at, std::string::npos) << out;
        std::string count;
        // 15 is the length of "stats: monkey: ", so the scan starts at the first digit and stops
        // at the space after the number.
        for (size_t i = at + 15; i < out.size() && out[i] != ' '; ++i) {
            // Thousands separators are dropped because stod would stop at the comma and read
            // "10,000" as 10.
            if (out[i] != ',') count += out[i];
        }
        // At 60 frames a simulated second, the rows expect 100, 600 and 10,000 actions.
        const double expected = row.rate * row.frames / 60.0;
        EXPECT_NEAR(std::stod(count), expected, expected * 0.1) << out.substr(at, out.find('\n', at) - at);
    }
}

TEST(RunnerTest, TheMonkeyPlaysWithoutCrashing) {
    std::string out;
    // The check is the exit code alone. At 20 actions a second, 3000 frames make about 1000
    // actions, and the fixed seed lets a failure be repeated.
    EXPECT_EQ(RunTestbed("--headless --scene engine_check --frames 3000 --seed 11 --monkey 20", out), 0) << out;
}

}  // namespace
