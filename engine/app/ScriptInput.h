#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/app/Engine.h"
#include "engine/data/Value.h"
#include "engine/math/Vec2.h"

namespace engine {

/// Feeds input from a script: a JSON list of steps, each at a frame (taps, holds,
/// swipes, keys, button clicks by object path), or a recorded run's raw input (a finger
/// down, moving, up or cancelled, the mouse, keys pressed and released, the game view's size),
/// fed as recorded,
/// after a header step at frame 0 holding the recorded run's seed and window size. The
/// script is checked whole before the first frame.
/// Before each frame's input it runs the registered run checks (RunChecks), as the monkey does,
/// so a replayed monkey run fails where the monkey's did.
class ScriptInput : public InputSource {
public:
    enum class Kind {
        Tap, Hold, Swipe, Key, Click,
        // A recorded run's raw steps: one feeding call each, at its frame only.
        Down, Move, Up, Cancel, MouseMove, MousePress, MouseRelease, KeyDown, KeyUp, View
    };
    /// The header of a recorded run: {"frame": 0, "record": {"seed": 5, "size": [540, 960]}}.
    struct Recorded {
        uint64_t seed = 0;
        int width = 540;
        int height = 960;
    };
    struct Step {
        Kind kind = Kind::Tap;
        int64_t frame = 0;
        int64_t frames = 1;
        Vec2 from{};
        Vec2 to{};
        std::string object;  // tap on a named object, or the button path of a click
        std::string key;
        int finger = 0;      // raw finger steps
    };

    /// Parses script text; false with "step N: reason" (or "line:column: reason") in error.
    bool Parse(std::string_view text, std::string& error);
    bool Load(const std::string& path, std::string& error);
    const std::vector<Step>& Steps() const { return steps_; }
    /// The recorded run's seed and size when the script is a recording.
    const std::optional<Recorded>& Recording() const { return recorded_; }
    /// True when a step presses a button by its path (input no recorder sees).
    bool HasClicks() const;
    /// The last frame at which the script still acts.
    int64_t LastFrame() const;

    void Feed(int64_t frame) override;

    /// Finger ids a recorded step may name.
    static constexpr int kMaxFinger = 63;

private:
    bool ReadRecordHeader(const Value& step, const Value& header, const std::string& at, std::string& error);

    std::vector<Step> steps_;
    std::optional<Recorded> recorded_;
    // Feeding walks only the steps under way: those before next_ have started, active_ holds
    // the indices of the started ones not yet over, in script order.
    size_t next_ = 0;
    std::vector<size_t> active_;
    std::string failure_;  // the first failed run check
};

}  // namespace engine
