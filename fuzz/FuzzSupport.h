#pragma once
// What every harness shares: a private copy of the asset folder that the input can be written
// into, the log captured for the checks, and a loud stop when a check fails (libFuzzer keeps
// the input that caused it).
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "engine/data/KeyValueStore.h"
#include "engine/data/Log.h"
#include "engine/scene/SceneLoader.h"

namespace fuzz {

/// Stops the run as a crash, saying which rule the input broke.
[[noreturn]] inline void Fail(std::string_view rule, std::string_view detail) {
    std::fprintf(stderr, "fuzz: %.*s\nfuzz: %.*s\n", static_cast<int>(rule.size()), rule.data(),
                 static_cast<int>(detail.size()), detail.data());
    std::abort();
}

/// This process's working folder: <pid> under /dev/shm/tarvelo-fuzz when there is a memory file
/// system (the store's rename over a file on ext4 waits for the disk), else under
/// build/fuzz/fuzz/work.
inline const std::string& WorkDir() {
    static const std::string dir = [] {
        std::error_code ec;
        const bool shm = std::filesystem::is_directory("/dev/shm", ec) && ::access("/dev/shm", W_OK) == 0;
        return std::string(shm ? "/dev/shm/tarvelo-fuzz" : TARVELO_FUZZ_WORK_DIR) + "/" + std::to_string(::getpid());
    }();
    return dir;
}

/// A copy of assets/ in the working folder: scenes/, templates/ and data/ are folders of links to
/// the real files (the input is written next to them), everything else links to the real folder.
/// The engine reads it as its asset folder; the store lives in its store/ folder; log lines are
/// captured (and written to /dev/null, so refusals do not flood the terminal, unless
/// TARVELO_FUZZ_LOG is set: then they go to standard error, for replaying one input).
inline void Setup() {
    namespace fs = std::filesystem;
    const fs::path real = engine::SceneLoader::AssetDir();
    const fs::path copy = fs::path(WorkDir()) / "assets";
    fs::remove_all(WorkDir());
    fs::create_directories(copy);
    for (const auto& entry : fs::directory_iterator(real)) {
        const std::string name = entry.path().filename().string();
        if (name == "scenes" || name == "templates" || name == "data") {
            fs::create_directories(copy / name);
            for (const auto& file : fs::directory_iterator(entry.path())) {
                fs::create_symlink(file.path(), copy / name / file.path().filename());
            }
        } else {
            fs::create_directory_symlink(entry.path(), copy / name);
        }
    }
    for (const char* sub : {"scenes", "templates", "data"}) fs::create_directories(copy / sub);
    fs::create_directories(fs::path(WorkDir()) / "store");
    engine::SceneLoader::SetAssetDir(copy.string());
    engine::KeyValueStore::SetDirectory(WorkDir() + "/store");
    const char* echo = std::getenv("TARVELO_FUZZ_LOG");
    engine::Log::Open(echo && *echo ? "-" : "/dev/null");  // "-": standard output
    engine::Log::Capture(true);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    std::atexit([] {
        std::error_code ec;
        std::filesystem::remove_all(WorkDir(), ec);
    });
}

/// Writes the input as a file under the copied asset folder ("scenes/fuzz.json").
inline void WriteAsset(const std::string& file, const uint8_t* data, size_t size) {
    std::ofstream out(engine::SceneLoader::AssetDir() + "/" + file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    if (!out) Fail("the harness cannot write its input", file);
}

/// The captured log, one line each.
inline std::string LogText() {
    std::string text;
    for (const std::string& line : engine::Log::Captured()) text += line + "\n";
    return text;
}

/// A refused load must say so in the log with a line starting with `prefix` (which names the file)
/// and giving a reason after it.
inline void ExpectLoggedRefusal(std::string_view prefix) {
    for (const std::string& line : engine::Log::Captured()) {
        if (line.rfind(prefix, 0) == 0 && line.size() > prefix.size() + 2) return;
    }
    Fail("a refusal must be logged, starting with \"" + std::string(prefix) + "\" and giving a reason", LogText());
}

/// A refusal message must start with `prefix` (the file) and give a reason after it.
inline void ExpectRefusal(std::string_view prefix, const std::string& error) {
    if (error.rfind(prefix, 0) != 0 || error.size() <= prefix.size() + 2) {
        Fail("a refusal must start with \"" + std::string(prefix) + "\" and give a reason", error);
    }
}

}  // namespace fuzz
