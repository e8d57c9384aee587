#pragma once
#include <sys/types.h>

#include <cstdlib>
#include <fstream>
#include <string>

/// A child's own peak resident memory in KB, from /proc (0 once it has gone). Its rusage
/// would not do: a child started by vfork counts its parent's peak too.
inline long PeakKb(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
    }
    return 0;
}
