#pragma once
// A headless engine whose scenes and material assets are written to a temporary asset
// folder (the game's shaders linked in; the test bed's demo sprites and shaders after it), and
// frames drawn offscreen and read back.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/app/Engine.h"
#include "engine/camera/Camera.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/math/Color.h"
#include "engine/platform/sdl/GlWindow.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/gl/RenderDevice.h"
#include "engine/scene/SceneLoader.h"
#include "tests/support/EngineFixture.h"

namespace render_tests {

class RenderTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        UseTestbedAssets();
        dir_ = testing_support::TempDir("render");
        previous_ = engine::SceneLoader::AssetDir();
        std::filesystem::create_directories(dir_ + "/scenes");
        std::filesystem::create_directories(dir_ + "/data");
        std::filesystem::create_directory_symlink(previous_ + "/shaders", dir_ + "/shaders");
        engine::SceneLoader::SetAssetDir(dir_);
        engine::SceneLoader::ClearCaches();
    }
    void TearDown() override {
        EngineTest::TearDown();
        engine::SceneLoader::ClearCaches();
        engine::SceneLoader::SetAssetDir(previous_);
        engine::Input::SetScreenSize(540, 960);
        std::filesystem::remove_all(dir_);
    }
    /// A new run with this configuration (size, screenshots).
    void Restart(const engine::EngineConfig& config) {
        engine_.reset();
        engine_ = std::make_unique<engine::Engine>(config);
    }
    /// Writes and activates a scene of these objects (the inside of "objects": [...]).
    bool Load(const std::string& objects) {
        std::ofstream(dir_ + "/scenes/render.json") << R"({"objects": [)" + objects + "]}";
        return World().ActivateSceneNow("render");
    }
    /// Writes a configuration asset (a material) as assets/data/<name>.json.
    void Asset(const std::string& name, const std::string& json) { std::ofstream(dir_ + "/data/" + name + ".json") << json; }

    /// Draws the frame as it stands and reads it back; false (with why_) without GL ES.
    bool Draw() {
        engine::RenderSystem* rs = Engine().Find<engine::RenderSystem>();
        if (!rs) return (why_ = "no render system", false);
        if (!rs->DrawNow(why_)) return false;
        return rs->Capture(pixels_, width_, height_);
    }
    /// A pixel of the last drawn frame, x from the left and y up from the bottom.
    engine::Color Pixel(int x, int y) const {
        const size_t i = (static_cast<size_t>(height_ - 1 - y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4;
        return {pixels_[i] / 255.0f, pixels_[i + 1] / 255.0f, pixels_[i + 2] / 255.0f, pixels_[i + 3] / 255.0f};
    }
    /// The pixel where a world point is drawn by the main camera.
    engine::Color PixelAt(engine::Vec3 world) const {
        const engine::Vec3 s = engine::Camera::Main()->WorldToScreen(world);
        return Pixel(static_cast<int>(s.x), static_cast<int>(s.y));
    }
    static bool Near(engine::Color a, engine::Color b, float tolerance = 0.06f) {
        auto close = [&](float x, float y) { return x > y - tolerance && x < y + tolerance; };
        return close(a.r, b.r) && close(a.g, b.g) && close(a.b, b.b);
    }
    static std::string Text(engine::Color c) {
        return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ")";
    }

    std::string dir_, previous_, why_;
    std::vector<uint8_t> pixels_;
    int width_ = 0;
    int height_ = 0;
};

/// A test that drives a render device of its own (`device_`) on the engine's GL ES context, made
/// current by a frame of a camera alone; skipped where there is no GL ES.
class OwnDeviceTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        ASSERT_TRUE(Load(R"({"name": "Main Camera", "position": [0, 0, -10], "components": [{"type": "Camera"}]})"));
        if (!Draw()) GTEST_SKIP() << "no OpenGL ES 3.0 context: " << why_;
        std::string error;
        ASSERT_TRUE(device_.Init(error)) << error;
        made_ = true;
    }
    void TearDown() override {
        if (made_) device_.Release();  // while the engine's context is current
        RenderTest::TearDown();
    }
    engine::RenderDevice device_;
    bool made_ = false;
};

/// A window run (the offscreen driver when no display is chosen), square 600x600 unless told:
/// the frame draws into the window, as a player's does.
class WindowRenderTest : public RenderTest {
protected:
    /// False with the reason in why_ when there is no such window.
    bool OpenWindowRun(int width = 600, int height = 600) {
        engine::WindowOptions options;
        options.width = width;
        options.height = height;
        options.preferOffscreenDriver = true;
        if (!window_.Open(options, why_)) return false;
        engine::EngineConfig config;
        config.headless = false;
        config.width = width;
        config.height = height;
        Restart(config);
        return true;
    }
    void TearDown() override {
        RenderTest::TearDown();  // the engine lets go of the window's GL objects first
        window_.Close();
    }
    engine::GlWindow window_;
};

}  // namespace render_tests

/// Draws the frame, or skips the test when this machine gives no OpenGL ES context.
#define DRAW_OR_SKIP()                                                       \
    do {                                                                     \
        if (!Draw()) GTEST_SKIP() << "no OpenGL ES 3.0 context: " << why_;   \
    } while (0)
