/*
 * Gives engine tests a fresh engine with captured output, and helpers that run the built binaries,
 * read files and pick frame numbers out of logs. The capture switches, the counts and the store
 * directory are static, shared by the tests in a process, so SetUp resets them before it builds
 * the engine and TearDown undoes the captures after destroying it. RunGame and RunTestbed differ
 * only in the binary they pass to Run. The text they collect, or a log read with ReadText, can go
 * to FramesOf or FramesExactly.
 */
#include "tests/support/EngineFixture.h"

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/data/KeyValueStore.h"
#include "engine/scene/ObjectData.h"
#include "engine/scene/SceneLoader.h"
#include "engine/input/Input.h"
#include "engine/time/Time.h"

namespace testing_support {

void EngineTest::SetUp() {
    engine::Log::ClearCaptured();
    engine::Trace::ClearCaptured();
    engine::Log::Capture(true);
    engine::Trace::Capture(true);
    engine::Log::ResetCounts();
    // Saved results stay out of the user's data folder.
    store_ = (std::filesystem::temp_directory_path() / ("tarvelo-test-store-" + std::to_string(::getpid()))).string();
    engine::KeyValueStore::SetDirectory(store_);
    // Built last, so that lines logged during construction are captured and the store already
    // points at this process's own folder.
    engine_ = std::make_unique<engine::Engine>();
}

void EngineTest::TearDown() {
    // The engine goes first, while capture is on and the store folder still exists.
    engine_.reset();
    std::error_code ec;
    // With an error code this overload reports a failure there instead of throwing, and a folder
    // that was never created is no error.
    std::filesystem::remove_all(store_, ec);
    engine::Log::Capture(false);
    engine::Trace::Capture(false);
}

void EngineTest::UseTestbedAssets() {
    engine::SceneLoader::AddAssetRoot(TARVELO_TESTBED_ASSET_DIR, TARVELO_TESTBED_GENERATED_DIR);
}

bool EngineTest::Logged(const std::string& text) {
    for (const auto& l : engine::Log::Captured()) {
        if (l.find(text) != std::string::npos) return true;
    }
    return false;
}

bool EngineTest::Traced(const std::string& text) {
    for (const auto& l : engine::Trace::Captured()) {
        if (l.find(text) != std::string::npos) return true;
    }
    return false;
}

namespace {

int Run(const std::string& binary, const std::string& args, std::string& output, const std::string& prefix) {
    // A shell splits this line, so an argument containing spaces must bring its own quotes.
    const std::string cmd = (prefix.empty() ? "" : prefix + " ") + binary + " " + args + " 2>&1";
    output.clear();
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return -1;
    std::array<char, 4096> buf{};
    size_t n = 0;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) output.append(buf.data(), n);
    const int status = pclose(p);
    // A wait status packs the exit code: on Linux 256 means exit code 1. -1 stands for a failed
    // popen or a shell that did not exit normally.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

int RunGame(const std::string& args, std::string& output, const std::string& prefix) {
    return Run(TARVELO_BINARY, args, output, prefix);
}

int RunTestbed(const std::string& args, std::string& output, const std::string& prefix) {
    return Run(TARVELO_TESTBED_BINARY, args, output, prefix);
}

std::string ReadText(const std::string& path) {
    std::ifstream in(path);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

std::string TempDir(const std::string& name) {
    const auto dir = std::filesystem::temp_directory_path() / ("tarvelo-test-" + name + "-" + std::to_string(::getpid()));
    // A second call with the same name in one process empties the first folder.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir.string();
}

std::string SceneRefusal(engine::World& world, const std::string& text, const std::string& name, const std::string& file) {
    std::string error;
    std::unique_ptr<engine::SceneData> data = engine::SceneLoader::ParseScene(name, file, text, error);
    if (!data) return error;
    std::vector<const engine::ObjectData*> roots;
    // These pointers reach into data->roots, so data must outlive the build.
    for (const engine::ObjectData& r : data->roots) roots.push_back(&r);
    std::vector<std::unique_ptr<engine::Object>> built;
    if (!engine::SceneLoader::BuildDormant(world, data->file, roots, built, error)) return error;
    return "";
}

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

namespace {

/// The frame numbers of the lines ("FRAME text") whose text, from the space after the frame on,
/// `matches`.
template <typename Match>
std::vector<long> FramesWhere(const std::string& text, Match matches) {
    std::vector<long> frames;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        const size_t space = line.find(' ');
        // Only matching lines are converted, since stol throws on text that is not a number. "30
        // SoundSwitch: sound off" has its space at 2 and gives 30.
        if (space != std::string::npos && matches(line, space)) frames.push_back(std::stol(line.substr(0, space)));
    }
    return frames;
}

}  // namespace

std::vector<long> FramesOf(const std::string& text, const std::string& what) {
    // Searching from the space keeps digits of the frame number from matching.
    return FramesWhere(text, [&](const std::string& line, size_t space) { return line.find(what, space) != std::string::npos; });
}

std::vector<long> FramesExactly(const std::string& text, const std::string& what) {
    return FramesWhere(text, [&](const std::string& line, size_t space) { return line.compare(space + 1, std::string::npos, what) == 0; });
}

}  // namespace testing_support
