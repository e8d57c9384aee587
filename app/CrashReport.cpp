#include "app/CrashReport.h"

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <vector>

#include "engine/app/ScriptRecorder.h"

namespace CrashReport {

namespace {

constexpr int kSignals[] = {SIGSEGV, SIGABRT, SIGFPE, SIGBUS, SIGILL};

std::atomic<int64_t> gFrame{0};
uint64_t gSeed = 0;
int gRecordFd = -1;
// Formatted once at Install: the handler only copies it.
char gReplay[2048] = {0};
size_t gReplaySize = 0;

/// A line built with no allocation and no locale: safe in a signal handler.
struct Line {
    char text[2560];
    size_t size = 0;
    void Add(const char* s, size_t n) {
        for (size_t i = 0; i < n && size < sizeof(text); ++i) text[size++] = s[i];
    }
    void Add(const char* s) { Add(s, std::strlen(s)); }
    void Add(uint64_t n) {
        char digits[24];
        size_t k = 0;
        do {
            digits[k++] = static_cast<char>('0' + n % 10);
            n /= 10;
        } while (n > 0);
        while (k > 0 && size < sizeof(text)) text[size++] = digits[--k];
    }
    void AddSigned(int64_t n) {
        if (n < 0) {
            Add("-");
            Add(static_cast<uint64_t>(-(n + 1)) + 1);
        } else {
            Add(static_cast<uint64_t>(n));
        }
    }
};

/// "tarvelo: died at frame F (seed S): <what>; replay with --seed S --frames F<args>\n"
void BuildLine(Line& line, const char* what, int signal) {
    const int64_t frame = gFrame.load(std::memory_order_relaxed);
    line.Add("tarvelo: died at frame ");
    line.AddSigned(frame);
    line.Add(" (seed ");
    line.Add(gSeed);
    line.Add("): ");
    line.Add(what);
    if (signal > 0) line.Add(static_cast<uint64_t>(signal));
    line.Add("; replay with --seed ");
    line.Add(gSeed);
    line.Add(" --frames ");
    line.AddSigned(frame);
    line.Add(gReplay, gReplaySize);
    line.Add("\n");
}

void WriteLine(const Line& line) {
    size_t done = 0;
    while (done < line.size) {
        const ssize_t n = ::write(STDERR_FILENO, line.text + done, line.size - done);
        if (n <= 0) break;
        done += static_cast<size_t>(n);
    }
}

void OnSignal(int signal) {
    Line line;
    BuildLine(line, "signal ", signal);
    WriteLine(line);
    engine::ScriptRecorder::WriteEnd(gRecordFd);
    // SA_RESETHAND put the default action back: once this handler returns the signal ends the run.
    ::raise(signal);
}

}  // namespace

void Install(uint64_t seed, const std::string& replayArgs, int recordFd) {
    gSeed = seed;
    gRecordFd = recordFd;
    gReplaySize = std::min(replayArgs.size(), sizeof(gReplay));
    std::memcpy(gReplay, replayArgs.data(), gReplaySize);
    // A stack of its own, for a handler run when the stack itself overflowed.
    static std::vector<char> altStack(static_cast<size_t>(SIGSTKSZ) + 64 * 1024);
    stack_t ss{};
    ss.ss_sp = altStack.data();
    ss.ss_size = altStack.size();
    sigaltstack(&ss, nullptr);
    struct sigaction sa {};
    sa.sa_handler = &OnSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESETHAND | SA_ONSTACK;
    for (const int s : kSignals) sigaction(s, &sa, nullptr);
}

void SetFrame(int64_t frame) { gFrame.store(frame, std::memory_order_relaxed); }

void PrintDeath(const char* what) {
    Line line;
    BuildLine(line, what, 0);
    WriteLine(line);
}

namespace {
/// The argument as a shell reads it back: quoted when it holds anything but plain characters.
std::string ShellWord(std::string_view arg) {
    const bool plain = !arg.empty() && arg.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-_./:=,+@%") ==
                                           std::string_view::npos;
    if (plain) return std::string(arg);
    std::string out = "'";
    for (const char c : arg) {
        if (c == '\'') out += "'\\''";
        else out += c;
    }
    return out + "'";
}
}  // namespace

std::string ReplayArguments(int argc, const char* const* argv, const std::string& recordFile) {
    const bool recorded = !recordFile.empty();
    std::string out;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--seed" || arg == "--frames" || (recorded && (arg == "--script" || arg == "--record"))) {
            ++i;  // and its value
            continue;
        }
        out += ' ' + ShellWord(arg);
    }
    if (recorded) out += " --script " + ShellWord(recordFile);
    return out;
}

}  // namespace CrashReport
