#pragma once
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// The debug log: one line per entry, `<frame> <text>`.
class Log {
public:
    static bool Open(const std::string& path);
    static void Close();
    /// Keeps lines in memory for tests.
    static void Capture(bool on);
    static const std::vector<std::string>& Captured() { return captured_; }
    static void ClearCaptured() { captured_.clear(); }
    /// Also echo to standard error (window runs).
    static void Echo(bool on) { echo_ = on; }

    static void Write(std::string_view text);
    /// Errors the game survives (a refused scene, an exception in a step) also count here.
    static void Error(std::string_view text);
    static int ErrorCount() { return errors_; }
    static int ExceptionCount() { return exceptions_; }
    static void CountException() { ++exceptions_; }
    static void ResetCounts() { errors_ = 0; exceptions_ = 0; }

private:
    static FILE* file_;
    static bool capture_;
    static bool echo_;
    static int errors_;
    static int exceptions_;
    static std::vector<std::string> captured_;
};

}  // namespace engine
