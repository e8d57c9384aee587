#pragma once
// A headless engine over a temporary asset folder holding the game's real start-up scene (the shared
// services), its templates, and scenes written by the test; animation controllers come from the
// game's own folder. Boot() starts the way the game does: the start-up scene, then the test's scene.
// The start-up scene is the shell's: a test program below the shell (the framework's) gets it less
// the objects whose components it does not have (the shell's start-up manager), and Boot() hands
// the shared sound manager and transition to the product singleton as that manager would.
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/animation/AnimationControllerLibrary.h"
#include "engine/app/ScriptInput.h"
#include "engine/core/World.h"
#include "engine/data/KeyValueStore.h"
#include "engine/core/Registry.h"
#include "engine/scene/SceneLoader.h"
#include "engine/data/Trace.h"
#include "engine/scene/SceneLoader.h"
#include "engine/time/Time.h"
#include "framework/CommonGameManager.h"
#include "framework/sound/SoundManager.h"
#include "framework/transition/CharTransition.h"
#include "tests/support/EngineFixture.h"

namespace shell_test {

class ShellTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        dir_ = testing_support::TempDir("shell");
        namespace fs = std::filesystem;
        fs::create_directories(dir_ + "/scenes");
        fs::create_directories(dir_ + "/templates");
        const std::string assets = TARVELO_ASSET_DIR;
        WriteStartup(assets + "/scenes/startup.json");
        for (const auto& e : fs::directory_iterator(assets + "/templates")) {
            fs::copy_file(e.path(), dir_ + "/templates/" + e.path().filename().string());
        }
        previous_ = engine::SceneLoader::AssetDir();
        engine::SceneLoader::SetAssetDir(dir_);
        animations_ = assets + "/controllers";
        engine::AnimationControllerLibrary::AddSearchDirectory(animations_);
        engine::KeyValueStore::SetDirectory(dir_ + "/data");
        engine::KeyValueStore::Reset();
    }
    void TearDown() override {
        EngineTest::TearDown();
        engine::AnimationControllerLibrary::RemoveSearchDirectory(animations_);
        engine::SceneLoader::SetAssetDir(previous_);
        engine::KeyValueStore::Reset();
        Tarvelo::Common::GameManager* product = Tarvelo::Common::GameManager::Instance();
        product->SetCharTransition(nullptr);
        product->SetSoundManager(nullptr);
        product->SetTutorialManager(nullptr);
        engine::Time::SetTimeScale(1.0f);
        std::filesystem::remove_all(dir_);
    }

    /// Writes scenes/<name>.json holding these objects (the inside of "objects": [...]).
    void Write(const std::string& name, const std::string& objects) {
        std::ofstream(dir_ + "/scenes/" + name + ".json") << R"({"objects": [)" + objects + "]}";
    }
    /// The start-up scene now, then `scene` at the end of the first frame, as the game starts.
    void Boot(const std::string& scene) {
        ASSERT_TRUE(World().ActivateSceneNow("startup"));
        if (startupTrimmed_) {
            Tarvelo::Common::GameManager* product = Tarvelo::Common::GameManager::Instance();
            product->SetSoundManager(Kestro::Sound::SoundManager::Instance);
            product->SetCharTransition(Kestro::UI::CharTransition::Instance);
        }
        ASSERT_TRUE(World().LoadScene(scene));
        Frames(1);
        ASSERT_EQ(World().ActiveSceneName(), scene);
    }
    engine::Object* Find(const std::string& path) { return World().FindPath(path); }
    /// Runs the next two frames with these script steps (frames counted from the next one, 1 and
    /// up), through the engine's input as the runner's --script feeds them.
    void RunScript(const std::string& steps, int frames = 2) {
        std::string text = steps;
        // "@1" in a step is the next frame, "@2" the one after...
        for (size_t at = text.find('@'); at != std::string::npos; at = text.find('@')) {
            const size_t end = text.find_first_not_of("0123456789", at + 1);
            const int64_t offset = std::stoll(text.substr(at + 1, end - at - 1));
            text.replace(at, end - at, std::to_string(Frame() + offset));
        }
        engine::ScriptInput script;
        std::string error;
        ASSERT_TRUE(script.Parse(text, error)) << error;
        Engine().AddInputSource(&script);
        Frames(frames);
        Engine().RemoveInputSource(&script);
    }
    /// Escape pressed in the next frame and released in the one after.
    void PressEscape() { RunScript(R"([{"frame": @1, "key": "Escape"}])"); }
    static int64_t Frame() { return engine::Time::FrameCount(); }
    /// Trace lines since the last call, without their frame numbers unless asked.
    static std::string TraceSince(bool frames = false) {
        std::string out;
        for (const std::string& line : engine::Trace::Captured()) {
            const std::string text = frames ? line : line.substr(line.find(' ') + 1);
            out += (out.empty() ? "" : "; ") + text;
        }
        engine::Trace::ClearCaptured();
        return out;
    }
    /// The frame of the first trace line containing the text, or -1.
    static int64_t FrameOf(const std::string& text) {
        for (const std::string& line : engine::Trace::Captured()) {
            if (line.find(text) != std::string::npos) return std::stoll(line.substr(0, line.find(' ')));
        }
        return -1;
    }
    static int Count(const std::string& text) {
        int n = 0;
        for (const std::string& line : engine::Trace::Captured()) n += line.find(text) != std::string::npos;
        return n;
    }

    std::string dir_, previous_, animations_;
    bool startupTrimmed_ = false;

private:
    /// True when the object or one below it has a component of a type this program lacks.
    static bool NeedsMissingType(const nlohmann::json& object) {
        for (const auto& c : object.value("components", nlohmann::json::array())) {
            if (!engine::Registry::Find(c.value("type", std::string()))) return true;
        }
        for (const auto& child : object.value("children", nlohmann::json::array())) {
            if (NeedsMissingType(child)) return true;
        }
        return false;
    }
    /// Copies the start-up scene, less the root objects needing types this program lacks.
    void WriteStartup(const std::string& source) {
        std::string text;
        ASSERT_TRUE(engine::SceneLoader::ReadFile(source, text)) << source;
        nlohmann::json scene = nlohmann::json::parse(text);
        nlohmann::json kept = nlohmann::json::array();
        for (const auto& o : scene["objects"]) {
            if (NeedsMissingType(o)) {
                startupTrimmed_ = true;
            } else {
                kept.push_back(o);
            }
        }
        scene["objects"] = kept;
        std::ofstream(dir_ + "/scenes/startup.json") << scene.dump(2);
    }
};

/// A scene object holding a bare game-manager base: it opens the transition before its first frame.
inline std::string ManagerObject(const std::string& name = "Manager") {
    return R"({"name": ")" + name + R"(", "components": [{"type": "Kestro.GameManager"}]})";
}

}  // namespace shell_test
