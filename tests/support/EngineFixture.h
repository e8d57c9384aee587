#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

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
    /// True when a captured log line contains the text.
    static bool Logged(const std::string& text);
    static bool Traced(const std::string& text);

    std::unique_ptr<engine::Engine> engine_;
    std::string store_;
};

/// Runs the game binary with arguments; returns its exit status and fills output (standard
/// output and error). `prefix` goes before the binary (e.g. "env -u DISPLAY").
int RunGame(const std::string& args, std::string& output, const std::string& prefix = "");
/// Reads a whole file ("" when missing).
std::string ReadText(const std::string& path);
/// A fresh temporary folder for one test.
std::string TempDir(const std::string& name);

}  // namespace testing_support
