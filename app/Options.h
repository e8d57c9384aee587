#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

/// The runner's command line.
struct Options {
    std::string scene;
    bool headless = false;
    int64_t frames = -1;
    uint64_t seed = 0;
    bool seedGiven = false;
    std::string script;
    float monkeyRate = 0.0f;
    std::string log;
    std::string trace;
    std::vector<std::pair<int64_t, std::string>> screenshots;
    int width = 540;
    int height = 960;
    bool sizeGiven = false;
    /// Writes the run's input as a script that replays it.
    std::string record;
    bool stats = false;
    /// A window run draws as fast as it can (no pacing, no vsync), for measurements.
    bool unpaced = false;
    std::string dataDir;
    bool help = false;

    /// Parses argv; false with a message naming the option on bad usage.
    bool Parse(int argc, const char* const* argv, std::string& error);
    static const char* Usage();
};
