#pragma once
// The shell's fixture with the game's own logo and wheel scenes and configuration assets copied in,
// and the hub's swipes and the wheel's cards at hand.
#include <filesystem>
#include <string>

#include "engine/render/Material.h"
#include "engine/scene/SceneLoader.h"
#include "framework/input/StandardInput.h"
#include "shell/GameImage.h"
#include "shell/MainMenu.h"
#include "tests/framework/transition/ShellFixture.h"

namespace menu_test {

class MenuTest : public shell_test::ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        namespace fs = std::filesystem;
        const std::string assets = TARVELO_ASSET_DIR;
        for (const char* scene : {"MainMenu", "0_main_scene"}) {
            fs::copy_file(assets + "/scenes/" + scene + ".json", dir_ + "/scenes/" + scene + ".json");
        }
        fs::create_directories(dir_ + "/data");
        for (const auto& e : fs::directory_iterator(assets + "/data")) {
            fs::copy_file(e.path(), dir_ + "/data/" + e.path().filename().string());
        }
        fs::create_directory_symlink(assets + "/shaders", dir_ + "/shaders");
        engine::SceneLoader::ClearCaches();
    }

    Tarvelo::Common::MainMenu& Menu() { return *Find("Menu")->FindComponent<Tarvelo::Common::MainMenu>(); }
    Tarvelo::Common::GameImage& Card(const std::string& name) {
        return *Find("Menu/Cards/" + name)->FindComponent<Tarvelo::Common::GameImage>();
    }
    Tarvelo::Common::GameImage& CreditsCard() {
        return *Find("Menu/CreditsCard")->FindComponent<Tarvelo::Common::GameImage>();
    }
    engine::Material& CreditsMaterial() { return *CreditsCard().fondoMaterial; }
    /// The index of the one visible card of the wheel, -1 when none or several are visible.
    int VisibleCard() {
        int shown = -1;
        for (int i = 0; i < 3; ++i) {
            if (!Menu().myGameImage[static_cast<size_t>(i)]->GetObject().SwitchedOn()) continue;
            if (shown >= 0) return -1;
            shown = i;
        }
        return shown;
    }
    static void SwipeLeft() { Kestro::StandardInput::onLeftSwipe.Raise(); }
    static void SwipeRight() { Kestro::StandardInput::onRightSwipe.Raise(); }
    /// Boots into the wheel and lets the menu's opening play.
    void BootWheel() {
        Boot("0_main_scene");
        Frames(60);
    }
};

}  // namespace menu_test
