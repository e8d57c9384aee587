/*
 * Turns feeding calls into the lines of a JSON script on disk. RecordedSource::Feed sets the frame
 * number, hooks the recorder into Input while the inner source runs, then flushes. Each noted call
 * is formatted by Note as one step in pending_, and Flush hands that text to the descriptor. Note
 * drops its event unless Open has set a descriptor. A failed write sets failed_, which stays set
 * until the next Open, so Close can report a failure from much earlier.
 */
#include "engine/app/ScriptRecorder.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstring>

namespace engine {

namespace {

// Nine significant digits give a float back exactly.
std::string Number(float v) {
    // 0.1f comes out as 0.100000001. The longest results, such as -1.17549435e-38, take 15
    // characters, well within the buffer.
    char buf[32];
    std::snprintf(buf, sizeof(buf), "%.9g", static_cast<double>(v));
    return buf;
}

std::string Point(Vec2 p) { return "[" + Number(p.x) + ", " + Number(p.y) + "]"; }

std::string Quoted(std::string_view text) {
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char buf[8];
            std::snprintf(buf, sizeof(buf), "\\u%04x", static_cast<unsigned>(static_cast<unsigned char>(c)));
            out += buf;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

bool WriteAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        // An interrupted call wrote nothing, so the same range is tried again. A short write
        // instead advances by n and loops for the rest.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

ScriptRecorder::~ScriptRecorder() {
    std::string ignored;
    Close(ignored);
}

bool ScriptRecorder::Open(const std::string& path, uint64_t seed, int width, int height, std::string& error) {
    std::string ignored;
    Close(ignored);
    fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd_ < 0) {
        error = "cannot write " + path + ": " + std::strerror(errno);
        return false;
    }
    path_ = path;
    failed_ = false;
    steps_ = 0;
    // Seeds past what every JSON reader keeps exactly go as a string of digits.
    const std::string seedText = seed <= (uint64_t{1} << 53) ? std::to_string(seed) : "\"" + std::to_string(seed) + "\"";
    // A seed of 9007199254740992 (2^53) is written as a bare number, 9007199254740993 as a quoted
    // string. The list stays open here; its bracket comes from WriteEnd.
    pending_ = "[\n{\"frame\": 0, \"record\": {\"seed\": " + seedText + ", \"size\": [" + std::to_string(width) + ", " +
               std::to_string(height) + "]}}";
    Flush();
    if (failed_) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

void ScriptRecorder::Append(const std::string& step) {
    // The separator goes in front because the header step always precedes, so the text never ends
    // in a comma that would spoil the closing bracket.
    pending_ += ",\n";
    pending_ += step;
    ++steps_;
}

void ScriptRecorder::Note(const InputEvent& e) {
    if (fd_ < 0) return;
    const std::string at = "{\"frame\": " + std::to_string(frame_) + ", ";
    const std::string finger = ", \"finger\": " + std::to_string(e.finger) + "}";
    switch (e.kind) {
        case InputEvent::Kind::FingerDown: Append(at + "\"down\": " + Point(e.at) + finger); break;
        case InputEvent::Kind::FingerMove: Append(at + "\"move\": " + Point(e.at) + finger); break;
        case InputEvent::Kind::FingerUp: Append(at + "\"up\": " + Point(e.at) + finger); break;
        case InputEvent::Kind::FingerCancel: Append(at + "\"cancel\": true" + finger); break;
        case InputEvent::Kind::MouseMove: Append(at + "\"mousemove\": " + Point(e.at) + "}"); break;
        case InputEvent::Kind::MousePress: Append(at + "\"mousedown\": true}"); break;
        case InputEvent::Kind::MouseRelease: Append(at + "\"mouseup\": true}"); break;
        case InputEvent::Kind::KeyPress: Append(at + "\"keydown\": " + Quoted(e.key) + "}"); break;
        case InputEvent::Kind::KeyRelease: Append(at + "\"keyup\": " + Quoted(e.key) + "}"); break;
        case InputEvent::Kind::ScreenSize:
            Append(at + "\"view\": [" + std::to_string(static_cast<int>(e.at.x)) + ", " + std::to_string(static_cast<int>(e.at.y)) + "]}");
            break;
    }
}

void ScriptRecorder::Flush() {
    if (fd_ < 0 || pending_.empty()) return;
    if (!WriteAll(fd_, pending_.data(), pending_.size())) failed_ = true;
    // Cleared even after a failed write: a part may already be in the file, and sending the batch
    // again would repeat it.
    pending_.clear();
}

bool ScriptRecorder::WriteEnd(int fd) {
    static const char kEnd[] = "\n]\n";
    // Works from a constant array with write alone, allocating nothing, as a signal handler
    // requires. The subtraction leaves out the terminating zero.
    return fd >= 0 && WriteAll(fd, kEnd, sizeof(kEnd) - 1);
}

bool ScriptRecorder::Close(std::string& error) {
    if (fd_ < 0) return true;
    Flush();
    if (!WriteEnd(fd_)) failed_ = true;
    const bool closed = ::close(fd_) == 0;
    fd_ = -1;
    if (failed_ || !closed) {
        error = "cannot write " + path_;
        return false;
    }
    return true;
}

void RecordedSource::Feed(int64_t frame) {
    recorder_.BeginFrame(frame);
    // Hooked up only around the inner feed, so input fed from elsewhere is not noted. BeginFrame
    // must come first, since Note stamps steps with the frame it set.
    Input::SetRecorder(&recorder_);
    inner_.Feed(frame);
    Input::SetRecorder(nullptr);
    recorder_.Flush();
}

}  // namespace engine
