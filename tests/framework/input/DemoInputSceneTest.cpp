// The input demo scene, headless: scripted taps, a swipe and a key show up in its event list, and
// its four buttons play one sound of each kind.
#include <fstream>
#include <initializer_list>
#include <string>

#include "engine/app/ScriptInput.h"
#include "engine/ui/Text.h"
#include "tests/support/EngineFixture.h"

namespace {

using DemoInputScene = testing_support::EngineTest;

constexpr const char* kScript = R"([
  {"frame": 5, "click": "Canvas/Sounds/Ambience"},
  {"frame": 6, "click": "Canvas/Sounds/Music"},
  {"frame": 7, "click": "Canvas/Sounds/Effect"},
  {"frame": 8, "click": "Canvas/Sounds/Interface"},
  {"frame": 20, "tap": {"object": "Crate"}},
  {"frame": 30, "tap": {"object": "Ball"}},
  {"frame": 40, "swipe": [[100, 400], [400, 420]], "frames": 6},
  {"frame": 60, "key": "Up"},
  {"frame": 62, "swipe": [[270, 150], [400, 250]], "frames": 6}
])";

TEST_F(DemoInputScene, ListsTheEventsAndPlaysEachKindOfSound) {
    engine::ScriptInput script;
    std::string error;
    ASSERT_TRUE(script.Parse(kScript, error)) << error;
    Engine().AddInputSource(&script);
    UseTestbedAssets();  // the scene is the test bed's; its components are the framework's
    ASSERT_TRUE(World().ActivateSceneNow("demo_input"));
    const engine::Text* lines = World().FindPath("Canvas/Events/Lines")->FindComponent<engine::Text>();
    auto expectShown = [&](std::initializer_list<const char*> events) {
        const std::string& shown = lines->GetText();
        for (const char* event : events) EXPECT_NE(shown.find(event), std::string::npos) << event << " in:\n" << shown;
    };
    Frames(35);
    expectShown({"onSpaceTouch Crate", "on2DTouch Ball", "onScreenTouchPosition", "onEndedTouch"});
    Frames(35);
    expectShown({"onRightSwipe", "onUpSwipe", "onScreenMovedPosition"});
    // The chip on the interface follows the finger that drags it (and the readers do not see that finger).
    const engine::Vec3 chip = World().FindPath("Canvas/Chip")->Position();
    // (at the last move before the finger lifted: 5/6 of the way)
    EXPECT_NEAR(chip.x, 270.0f + 130.0f * 5 / 6, 0.5f);
    EXPECT_NEAR(chip.y, 150.0f + 100.0f * 5 / 6, 0.5f);
    EXPECT_EQ(lines->GetText().find("onScreenTouchPosition (270.0, 150.0"), std::string::npos) << lines->GetText();
    Engine().RemoveInputSource(&script);

    EXPECT_TRUE(Traced("sound ambient Forest2"));
    EXPECT_TRUE(Traced("sound music bensound_happyrock"));
    EXPECT_TRUE(Traced("sound sfx Splash"));
    EXPECT_TRUE(Traced("sound ui Accept"));
    EXPECT_EQ(engine::Log::ErrorCount(), 0);
}

TEST(DemoInputRun, ReachableFromTheCommandLine) {
    const std::string dir = testing_support::TempDir("demo-input");
    std::ofstream(dir + "/script.json") << kScript;
    std::string out;
    const int status = testing_support::RunTestbed(
        "--scene demo_input --headless --frames 70 --script " + dir + "/script.json --trace -", out);
    EXPECT_EQ(status, 0) << out;
    EXPECT_NE(out.find("scene demo_input"), std::string::npos) << out;
    for (const char* sound : {"sound ambient Forest2", "sound music bensound_happyrock", "sound sfx Splash", "sound ui Accept"}) {
        EXPECT_NE(out.find(sound), std::string::npos) << sound << " in:\n" << out;
    }
}

}  // namespace
