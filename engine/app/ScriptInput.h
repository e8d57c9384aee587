#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/app/Engine.h"
#include "engine/math/Vec2.h"

namespace engine {

/// Feeds input from a script: a JSON list of steps, each at a frame (taps, holds,
/// swipes, keys, button clicks by object path). The script is checked whole before
/// the first frame. Before each frame's input it runs the registered run checks (RunChecks), as
/// the monkey does, so a replayed monkey run fails where the monkey's did.
class ScriptInput : public InputSource {
public:
    enum class Kind { Tap, Hold, Swipe, Key, Click };
    struct Step {
        Kind kind = Kind::Tap;
        int64_t frame = 0;
        int64_t frames = 1;
        Vec2 from{};
        Vec2 to{};
        std::string object;  // tap on a named object, or the button path of a click
        std::string key;
    };

    /// Parses script text; false with "step N: reason" (or "line:column: reason") in error.
    bool Parse(std::string_view text, std::string& error);
    bool Load(const std::string& path, std::string& error);
    const std::vector<Step>& Steps() const { return steps_; }
    /// The last frame at which the script still acts.
    int64_t LastFrame() const;

    void Feed(int64_t frame) override;

private:
    std::vector<Step> steps_;
    std::string failure_;  // the first failed run check
};

}  // namespace engine
