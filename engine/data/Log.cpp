/*
 * Writes the debug log and the trace, two separate sets of static state with the same scheme: a
 * line goes to the file if one is open and to memory if capture is on, each independent of the
 * other. File lines begin with the frame count from Time. The trace also listens to Time, so that
 * changes of the time scale become trace lines.
 */
#include "engine/data/Log.h"

#include <cstring>

#include "engine/data/Trace.h"
#include "engine/math/Numbers.h"
#include "engine/time/Time.h"

namespace engine {

FILE* Log::file_ = nullptr;
bool Log::capture_ = false;
int Log::errors_ = 0;
int Log::exceptions_ = 0;
std::vector<std::string> Log::captured_;

FILE* Trace::file_ = nullptr;
bool Trace::capture_ = false;
std::vector<std::string> Trace::captured_;

namespace {
FILE* OpenOut(const std::string& path) {
    // "-" stands for standard output.
    if (path == "-") return stdout;
    return std::fopen(path.c_str(), "w");
}
void CloseOut(FILE*& f) {
    // Standard output belongs to the whole process, so it is flushed but not closed. The pointer
    // is cleared in each case, which makes a second close harmless.
    if (f && f != stdout) std::fclose(f);
    else if (f) std::fflush(f);
    f = nullptr;
}
// Time sits below the trace: it tells of its scale changes, the trace writes them.
void WriteTimeScale(float scale) {
    // The listener stays set once installed, so whether the trace is on is asked at each change.
    if (!Trace::Enabled()) return;
    char buf[32];
    const size_t n = Numbers::FormatOneDecimal(scale, buf, sizeof(buf));
    Trace::Write("timescale", std::string_view(buf, n));
}
}  // namespace

bool Log::Open(const std::string& path) {
    // The former file is closed first, even when the new path is empty or does not open.
    CloseOut(file_);
    if (path.empty()) return true;
    file_ = OpenOut(path);
    return file_ != nullptr;
}
void Log::Close() { CloseOut(file_); }
void Log::Capture(bool on) { capture_ = on; }

void Log::Write(std::string_view text) {
    const long long frame = static_cast<long long>(Time::FrameCount());
    // A string_view need not end in a null, so the length is passed as the precision.
    if (file_) std::fprintf(file_, "%lld %.*s\n", frame, static_cast<int>(text.size()), text.data());
    // Kept without the frame number, unlike the trace's captured lines.
    if (capture_) captured_.emplace_back(text);
}

void Log::ToTerminal(std::string_view text) {
    // With the log on standard output, Write has already shown the line there.
    if (file_ != stdout) std::fprintf(stderr, "%.*s\n", static_cast<int>(text.size()), text.data());
}

void Log::Warning(std::string_view text) {
    Write(text);
    ToTerminal(text);
}

void Log::Error(std::string_view text) {
    // Counted even when no file is open and capture is off.
    ++errors_;
    Write(text);
    ToTerminal(text);
}

bool Trace::Open(const std::string& path) {
    // Installed before the path is looked at, and again in Capture, so either call alone is enough
    // to trace scale changes.
    Time::SetScaleListener(&WriteTimeScale);
    CloseOut(file_);
    if (path.empty()) return true;
    file_ = OpenOut(path);
    return file_ != nullptr;
}
void Trace::Close() { CloseOut(file_); }
void Trace::Capture(bool on) {
    Time::SetScaleListener(&WriteTimeScale);
    capture_ = on;
}

void Trace::Write(std::string_view kind, std::string_view text) {
    const long long frame = static_cast<long long>(Time::FrameCount());
    // At frame 12, kind "timescale" with text "0.5" gives "12 timescale 0.5", in the file and in
    // memory alike.
    if (file_) {
        std::fprintf(file_, "%lld %.*s %.*s\n", frame, static_cast<int>(kind.size()), kind.data(),
                     static_cast<int>(text.size()), text.data());
    }
    if (capture_) {
        std::string line = std::to_string(frame);
        line += ' ';
        line += kind;
        line += ' ';
        line += text;
        captured_.push_back(std::move(line));
    }
}

// Gives the same line as the form above would with a and b joined by a space, but the caller need
// not build that string.
void Trace::Write(std::string_view kind, std::string_view a, std::string_view b) {
    const long long frame = static_cast<long long>(Time::FrameCount());
    if (file_) {
        std::fprintf(file_, "%lld %.*s %.*s %.*s\n", frame, static_cast<int>(kind.size()), kind.data(),
                     static_cast<int>(a.size()), a.data(), static_cast<int>(b.size()), b.data());
    }
    if (capture_) {
        std::string line = std::to_string(frame);
        line += ' ';
        line += kind;
        line += ' ';
        line += a;
        line += ' ';
        line += b;
        captured_.push_back(std::move(line));
    }
}

}  // namespace engine
