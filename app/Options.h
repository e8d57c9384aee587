#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

/// One option of the runner's command line, as --help and the manual page show it.
struct OptionInfo {
    const char* name;   ///< "--frames"
    const char* value;  ///< what follows it ("N"), "" for a switch
    const char* help;   ///< one sentence, lower case, no full stop
};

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
    bool version = false;

    /// Parses argv; false with a message naming the option on bad usage.
    bool Parse(int argc, const char* const* argv, std::string& error);
    /// The --help text, made from Table().
    static const char* Usage();
    /// Every option, in the order --help lists them; the manual page is made from the same table.
    static std::span<const OptionInfo> Table();
    /// "tarvelo 0.1" (the project's version).
    static const char* VersionLine();
    /// The manual page tarvelo(6) in roff, made from Table().
    static std::string ManualPage();
};
