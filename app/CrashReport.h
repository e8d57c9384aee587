#pragma once
#include <cstdint>
#include <string>

/// The line a run that dies prints on standard error, with the seed and the frame and how to
/// replay it: "tarvelo: died at frame 1234 (seed 5): signal 11; replay with --seed 5 --frames 1234 ...".
/// Install() catches SIGSEGV, SIGABRT, SIGFPE, SIGBUS and SIGILL (on a stack of its own, so a
/// stack overflow is caught too); the handler only reads what was formatted before and the frame
/// the runner stores each frame, writes with write(2), ends a --record file's list, and raises the
/// signal again with its default action, so the run still ends by that signal.
namespace CrashReport {

/// `replayArgs`: the options that replay the run after --seed and --frames (" --headless ...");
/// `recordFd`: the descriptor of a --record file to end (-1: none).
void Install(uint64_t seed, const std::string& replayArgs, int recordFd);
/// The frame now running.
void SetFrame(int64_t frame);
/// The same line for a run stopped by a failed rule (`what`, e.g. "monkey check failed"), printed now.
void PrintDeath(const char* what);
/// The options of argv that replay the run, leaving out --seed and --frames (given apart) and,
/// when the run recorded its input, --script and --record (the recording replaces them).
std::string ReplayArguments(int argc, const char* const* argv, const std::string& recordFile);

}  // namespace CrashReport
