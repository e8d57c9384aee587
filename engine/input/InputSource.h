#pragma once
#include <cstdint>

namespace engine {

/// Feeds a frame's input (the platform's events, a script, the monkey).
class InputSource {
public:
    virtual ~InputSource() = default;
    /// Called at the start of every frame, after Input::BeginFrame.
    virtual void Feed(int64_t frame) = 0;
    /// True when the source asks the game to stop (a closed window).
    virtual bool QuitRequested() const { return false; }
};

}  // namespace engine
