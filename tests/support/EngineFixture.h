#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/app/Engine.h"
#include "engine/data/Log.h"
#include "engine/data/Trace.h"

namespace testing_support {

/// A headless engine for one test: fixed step, seed 0, log and trace captured.
class EngineTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    /// Runs n frames.
    void Frames(int n) { engine_->RunFrames(n); }
    engine::World& World() { return engine_->GetWorld(); }
    engine::Engine& Engine() { return *engine_; }
    /// Searches the test bed's asset folder after the game's, for the rest of the process: for tests
    /// that draw with its demo sprites and shaders or load its demo scenes (those needing no test
    /// bed code).
    static void UseTestbedAssets();
    /// True when a captured log line contains the text.
    static bool Logged(const std::string& text);
    static bool Traced(const std::string& text);

    std::unique_ptr<engine::Engine> engine_;
    std::string store_;
};

/// Runs the game's runner (tarvelo, as shipped) with arguments; returns its exit status and
/// fills output (standard output and error). `prefix` goes before the binary (e.g. "env -u DISPLAY").
int RunGame(const std::string& args, std::string& output, const std::string& prefix = "");
/// The same with the test bed's runner (tarvelo_testbed): the game plus the bench and demo
/// scenes, their components and the practice range.
int RunTestbed(const std::string& args, std::string& output, const std::string& prefix = "");
/// Reads a whole file ("" when missing).
std::string ReadText(const std::string& path);
/// A fresh temporary folder for one test.
std::string TempDir(const std::string& name);
/// Reads a scene text and builds it dormant in `world`, as a scene load does before it starts:
/// "" when it is accepted, else the refusal; `name` and `file` are what the messages call it.
std::string SceneRefusal(engine::World& world, const std::string& text, const std::string& name = "case",
                         const std::string& file = "scenes/case.json");
/// `text` with its first `from` replaced by `to` (a failed expectation when it has none).
std::string Replaced(std::string text, const std::string& from, const std::string& to);
/// The frame numbers of the log or trace lines ("FRAME text") whose text contains `what`.
std::vector<long> FramesOf(const std::string& text, const std::string& what);
/// The frame numbers of the lines whose text (after the frame number) is exactly `what`.
std::vector<long> FramesExactly(const std::string& text, const std::string& what);

}  // namespace testing_support
