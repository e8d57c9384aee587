// The way into the game: the start-up manager's hand-over and its 3 s, the logo scene's music and its
// way to the wheel, timed by frames of the game's own scenes.
#include <string>

#include "framework/CommonGameManager.h"
#include "framework/sound/SoundManager.h"
#include "framework/transition/CharTransition.h"
#include "shell/LogoScene.h"
#include "tests/shell/menu/MenuFixture.h"

namespace menu_test {
namespace {

using Tarvelo::Common::GameManager;

class StartupLogoTest : public MenuTest {};

TEST_F(StartupLogoTest, StartupHandsTheServicesOverAndLeavesForTheLogoThreeSecondsLater) {
    GameManager* product = GameManager::Instance();
    ASSERT_EQ(product->CharTransition(), nullptr);
    ASSERT_TRUE(World().ActivateSceneNow("startup"));
    Frames(1);
    const int64_t first = Frame();
    EXPECT_EQ(product->SoundManager(), Kestro::Sound::SoundManager::Instance);
    EXPECT_EQ(product->CharTransition(), Kestro::UI::CharTransition::Instance);
    ASSERT_NE(product->CharTransition(), nullptr);
    Frames(179);
    EXPECT_EQ(Count("trigger Transition init"), 0);
    Frames(1);
    EXPECT_EQ(FrameOf("trigger Transition init"), first + 180);
    Frames(120);
    EXPECT_EQ(FrameOf("scene MainMenu"), first + 180 + 120);
}

TEST_F(StartupLogoTest, AScenePickedAtStartFollowsTheStartupWithoutTheLogo) {
    Write("target", shell_test::ManagerObject());
    Boot("target");
    EXPECT_NE(GameManager::Instance()->CharTransition(), nullptr);  // handed over in the one frame
    Frames(400);
    EXPECT_EQ(Count("scene MainMenu"), 0);
    EXPECT_EQ(World().ActiveSceneName(), "target");
}

TEST_F(StartupLogoTest, TheLogoOpensPlaysTheMusicAtFourSecondsAndLeavesForTheWheel) {
    Boot("MainMenu");
    Frames(1);
    const int64_t first = Frame();
    EXPECT_EQ(FrameOf("trigger Transition final"), first);  // opened by the scene's SceneOpening
    Frames(239);
    EXPECT_EQ(Count("sound music"), 0);
    Frames(1);
    EXPECT_EQ(FrameOf("sound music bensound_happyrock"), first + 240);  // 4 s of game time
    Frames(200);
    EXPECT_EQ(Count("trigger Transition init"), 1);  // ChanceScene, once, at the end of the logo animation
    Frames(150);
    EXPECT_EQ(World().ActiveSceneName(), "0_main_scene");
    EXPECT_EQ(Count("sound music"), 1);  // the wheel keeps the logo's music playing
    EXPECT_TRUE(Kestro::Sound::SoundManager::Instance->IsPlayingMusic());
    EXPECT_EQ(Count("trigger Transition init"), 1);
    EXPECT_EQ(Count("trigger Transition final"), 2);
}

TEST_F(StartupLogoTest, TheLogoComponentAloneNeitherOpensNorLeaves) {
    Write("logo", R"({"name": "Logo", "components": [{"type": "Tarvelo.Common.LogoScene"}]})");
    Boot("logo");
    Frames(600);
    EXPECT_EQ(Count("trigger Transition final"), 0);
    EXPECT_EQ(Count("trigger Transition init"), 0);
    EXPECT_EQ(Count("sound music bensound_happyrock"), 1);
    Find("Logo")->FindComponent<Tarvelo::Common::LogoScene>()->ChanceScene();
    Frames(121);
    EXPECT_EQ(World().ActiveSceneName(), "0_main_scene");
}

TEST_F(StartupLogoTest, AStartupManagerWithoutItsServicesIsRefusedAtLoad) {
    Write("bad", R"({"name": "S", "components": [{"type": "Tarvelo.Common.StartupManager"}]})");
    EXPECT_FALSE(World().ActivateSceneNow("bad"));
    EXPECT_TRUE(Logged("scenes/bad.json: S: Tarvelo.Common.StartupManager.soundManager: a required reference is not set"));
}

}  // namespace
}  // namespace menu_test
