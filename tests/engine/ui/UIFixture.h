#pragma once
// A headless engine with an interface scene written to a temporary asset folder, and fingers
// fed at chosen frames.
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/app/Engine.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/scene/SceneLoader.h"
#include "engine/time/Time.h"
#include "tests/support/EngineFixture.h"

namespace ui_tests {

/// Runs input actions at the start of chosen frames.
class FingerScript : public engine::InputSource {
public:
    void At(int64_t frame, std::function<void()> action) { steps_.emplace_back(frame, std::move(action)); }
    void Feed(int64_t frame) override {
        for (auto& [at, action] : steps_) {
            if (at == frame) action();
        }
    }

private:
    std::vector<std::pair<int64_t, std::function<void()>>> steps_;
};

class UITest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        dir_ = testing_support::TempDir("ui");
        std::filesystem::create_directories(dir_ + "/scenes");
        previous_ = engine::SceneLoader::AssetDir();
        engine::SceneLoader::SetAssetDir(dir_);
        Engine().AddInputSource(&fingers_);
    }
    void TearDown() override {
        Engine().RemoveInputSource(&fingers_);
        engine::SceneLoader::SetAssetDir(previous_);
        EngineTest::TearDown();
        engine::Input::SetScreenSize(540, 960);
        std::filesystem::remove_all(dir_);
    }
    /// Writes and activates a scene of these objects (the inside of "objects": [...]).
    bool Load(const std::string& objects) {
        std::ofstream(dir_ + "/scenes/ui.json") << R"({"objects": [)" + objects + "]}";
        return World().ActivateSceneNow("ui");
    }
    engine::Object* Find(const char* path) { return World().FindPath(path); }
    int64_t Next() const { return engine::Time::FrameCount() + 1; }
    /// A finger goes down next frame and lifts the frame after, at the same point; then a frame more.
    void Tap(engine::Vec2 p, int finger = 0) {
        const int64_t f = Next();
        fingers_.At(f, [=] { engine::Input::FingerDown(finger, p); });
        fingers_.At(f + 1, [=] { engine::Input::FingerUp(finger, p); });
        Frames(3);
    }
    /// A finger goes down at the first point and moves through the others, one a frame, then lifts.
    void Stroke(const std::vector<engine::Vec2>& points, int finger = 0) {
        int64_t f = Next();
        fingers_.At(f++, [=] { engine::Input::FingerDown(finger, points.front()); });
        for (size_t i = 1; i < points.size(); ++i) {
            const engine::Vec2 p = points[i];
            fingers_.At(f++, [=] { engine::Input::FingerMove(finger, p); });
        }
        const engine::Vec2 last = points.back();
        fingers_.At(f++, [=] { engine::Input::FingerUp(finger, last); });
        Frames(static_cast<int>(points.size()) + 2);
    }

    FingerScript fingers_;
    std::string dir_, previous_;
};

}  // namespace ui_tests
