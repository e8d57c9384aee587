#pragma once
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// The debug log: one line per entry, `<frame> <text>`, written only to the --log file (and
/// kept in memory for tests). Warnings and errors also reach standard error, so a run
/// without --log shows the player nothing else on the terminal.
class Log {
public:
    static bool Open(const std::string& path);
    static void Close();
    /// Keeps lines in memory for tests.
    static void Capture(bool on);
    static const std::vector<std::string>& Captured() { return captured_; }
    static void ClearCaptured() { captured_.clear(); }
    static void Write(std::string_view text);
    /// Something the player should know (no sound device, unreadable saved data).
    static void Warning(std::string_view text);
    /// Errors the game survives (a refused scene, an exception in a step) also count here.
    static void Error(std::string_view text);
    static int ErrorCount() { return errors_; }
    static int ExceptionCount() { return exceptions_; }
    static void CountException() { ++exceptions_; }
    static void ResetCounts() { errors_ = 0; exceptions_ = 0; }

private:
    /// To standard error too, unless the log itself goes to standard output.
    static void ToTerminal(std::string_view text);
    static FILE* file_;
    static bool capture_;
    static int errors_;
    static int exceptions_;
    static std::vector<std::string> captured_;
};

}  // namespace engine
