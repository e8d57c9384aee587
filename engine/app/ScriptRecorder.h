#pragma once
#include <cstdint>
#include <string>

#include "engine/input/Input.h"
#include "engine/input/InputSource.h"

namespace engine {

/// Writes a run's input as a script (engine/app/ScriptInput.h) that feeds it again: a header
/// step with the seed and the window size, then one raw step per feeding call (a finger down,
/// moving, up or cancelled, the mouse moving, pressed or released, a key pressed or released, the
/// game view's size in pixels changing: a high-density display, a resized window),
/// positions in game-view pixels, y up, to the float they held. Each frame's steps reach the
/// file at the end of its input, with plain write(2), so the file of a run that dies is whole
/// but for its closing bracket, which WriteEnd(Fd()) adds from a signal handler.
class ScriptRecorder : public InputRecorder {
public:
    ScriptRecorder() = default;
    ~ScriptRecorder() override;
    ScriptRecorder(const ScriptRecorder&) = delete;
    ScriptRecorder& operator=(const ScriptRecorder&) = delete;

    bool Open(const std::string& path, uint64_t seed, int width, int height, std::string& error);
    /// Ends the list and closes the file; false when a write failed at any point.
    bool Close(std::string& error);
    bool IsOpen() const { return fd_ >= 0; }
    /// The file's descriptor (-1 when closed), for WriteEnd in a signal handler.
    int Fd() const { return fd_; }
    /// Ends the list on a descriptor; async-signal-safe.
    static bool WriteEnd(int fd);
    int64_t Steps() const { return steps_; }

    /// Feeding calls noted from here belong to this frame.
    void BeginFrame(int64_t frame) { frame_ = frame; }
    /// Writes the frame's steps.
    void Flush();
    void Note(const InputEvent& event) override;

private:
    void Append(const std::string& text);

    int fd_ = -1;
    int64_t frame_ = 0;
    int64_t steps_ = 0;
    bool failed_ = false;
    std::string pending_;
    std::string path_;
};

/// An input source whose feeding calls the recorder notes: wraps the source whose input is recorded.
class RecordedSource : public InputSource {
public:
    RecordedSource(InputSource& inner, ScriptRecorder& recorder) : inner_(inner), recorder_(recorder) {}
    void Feed(int64_t frame) override;
    bool QuitRequested() const override { return inner_.QuitRequested(); }

private:
    InputSource& inner_;
    ScriptRecorder& recorder_;
};

}  // namespace engine
