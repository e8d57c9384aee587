// tarvelo: the game, in a window or headless.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/Options.h"
#include "app/Stats.h"
#include "engine/app/Engine.h"
#include "engine/app/MonkeyInput.h"
#include "engine/app/ScriptInput.h"
#include "engine/data/KeyValueStore.h"
#include "engine/data/Log.h"
#include "engine/data/Trace.h"
#include "engine/platform/Platform.h"
#include "engine/scene/SceneLoader.h"

namespace {

constexpr const char* kStartupScene = "startup";

int Usage(const std::string& error) {
    std::fprintf(stderr, "tarvelo: %s\n\n%s", error.c_str(), Options::Usage());
    return 2;
}

std::string Joined(const std::vector<std::string>& names) {
    std::string s;
    for (size_t i = 0; i < names.size(); ++i) s += (i ? ", " : "") + names[i];
    return s.empty() ? "(none)" : s;
}

bool Contains(const std::vector<std::string>& names, const std::string& name) {
    for (const auto& n : names) {
        if (n == name) return true;
    }
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    Options opt;
    std::string error;
    if (!opt.Parse(argc, argv, error)) return Usage(error);
    if (opt.help) {
        std::printf("%s", Options::Usage());
        return 0;
    }

    engine::ScriptInput script;
    if (!opt.script.empty() && !script.Load(opt.script, error)) {
        std::fprintf(stderr, "tarvelo: --script %s refused: %s\n", opt.script.c_str(), error.c_str());
        return 2;
    }

    const std::vector<std::string> known = engine::SceneLoader::SceneNames();
    const std::string start = opt.scene.empty() ? kStartupScene : opt.scene;
    if (!Contains(known, start)) {
        std::fprintf(stderr, "tarvelo: unknown scene \"%s\"; known scenes: %s\n", start.c_str(), Joined(known).c_str());
        return 2;
    }

    if (!engine::Log::Open(opt.log)) {
        std::fprintf(stderr, "tarvelo: --log: cannot write %s\n", opt.log.c_str());
        return 2;
    }
    if (!engine::Trace::Open(opt.trace)) {
        std::fprintf(stderr, "tarvelo: --trace: cannot write %s\n", opt.trace.c_str());
        return 2;
    }
    if (!opt.dataDir.empty()) engine::KeyValueStore::SetDirectory(opt.dataDir);
    if (opt.headless) {
        // No display, no sound card: SDL's dummy drivers when any system starts SDL.
        setenv("SDL_AUDIODRIVER", "dummy", 0);
    } else if (opt.log.empty()) {
        engine::Log::Echo(true);
    }

    engine::EngineConfig config;
    config.headless = opt.headless;
    config.width = opt.width;
    config.height = opt.height;
    config.seed = opt.seed;
    config.screenshots = opt.screenshots;

    std::unique_ptr<engine::Platform> platform;
    if (!opt.headless) {
        platform = engine::Platform::Create();
        if (!platform) {
            std::fprintf(stderr, "tarvelo: this build has no window backend; run with --headless\n");
            return 2;
        }
        if (!platform->Open(config, error)) {
            std::fprintf(stderr, "tarvelo: cannot open the window: %s\n", error.c_str());
            return 1;
        }
    }

    engine::Engine engine(config);
    if (platform) engine.AddInputSource(platform.get());
    if (!opt.script.empty()) engine.AddInputSource(&script);
    std::unique_ptr<engine::MonkeyInput> monkey;
    if (opt.monkeyRate > 0.0f) {
        monkey = std::make_unique<engine::MonkeyInput>(opt.monkeyRate, opt.seed);
        engine.AddInputSource(monkey.get());
    }

    // The start-up scene holds the shared services; another scene follows it at once.
    engine::World& world = engine.GetWorld();
    const bool viaStartup = start != kStartupScene && Contains(known, kStartupScene);
    if (!world.ActivateSceneNow(viaStartup ? kStartupScene : start)) {
        std::fprintf(stderr, "tarvelo: cannot start: the scene was refused (see the message above)\n");
        return 1;
    }
    if (viaStartup) world.LoadScene(start);

    Stats stats;
    int64_t frame = 0;
    while ((opt.frames < 0 || frame < opt.frames) && !engine.QuitRequested()) {
        const uint64_t allocBefore = Stats::Allocations();
        const auto t0 = std::chrono::steady_clock::now();
        engine.RunFrame();
        const auto t1 = std::chrono::steady_clock::now();
        if (opt.stats) stats.Record(std::chrono::duration<double>(t1 - t0).count(), Stats::Allocations() - allocBefore);
        ++frame;
    }
    const int exitCode = engine.ExitCode();
    world.Clear();
    if (opt.stats) stats.Print(60);
    engine::Log::Close();
    engine::Trace::Close();
    return exitCode != 0 ? exitCode : engine.ExitCode();
}
