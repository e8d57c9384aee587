#pragma once
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// Engine events for tests and replays, one per line: `<frame> <kind> <text>`
/// (scene activations, sounds started, animation triggers, time-scale changes: Open and
/// Capture set the trace as Time's scale listener).
class Trace {
public:
    /// Writes to a file ("-" for standard output); empty path: no file.
    static bool Open(const std::string& path);
    static void Close();
    /// Also keeps lines in memory (tests read them back).
    static void Capture(bool on);
    static const std::vector<std::string>& Captured() { return captured_; }
    static void ClearCaptured() { captured_.clear(); }
    static bool Enabled() { return file_ != nullptr || capture_; }
    static void Write(std::string_view kind, std::string_view text);
    static void Write(std::string_view kind, std::string_view a, std::string_view b);

private:
    static FILE* file_;
    static bool capture_;
    static std::vector<std::string> captured_;
};

}  // namespace engine
