/*
 * Polls the input once per frame and writes a log line for each touch that is not stationary and
 * each listed key that KeyDown reports, keeping no state between frames.
 */
#include "testbed/components/TouchLogger.h"

#include <cstdio>

#include "engine/data/Log.h"
#include "engine/input/Input.h"

namespace bench {

ENGINE_REGISTER_COMPONENT(TouchLogger, "Bench.TouchLogger");

namespace {
const char* PhaseName(engine::TouchPhase p) {
    switch (p) {
        case engine::TouchPhase::Began: return "began";
        case engine::TouchPhase::Moved: return "moved";
        case engine::TouchPhase::Stationary: return "stationary";
        case engine::TouchPhase::Ended: return "ended";
        case engine::TouchPhase::Canceled: return "canceled";
    }
    // Reached only by a value outside the listed phases; it keeps the %s in the log line valid.
    return "?";
}
constexpr const char* kKeys[] = {"Left", "Right", "Up", "Down", "A", "Space"};
}  // namespace

void TouchLogger::OnUpdate() {
    for (const engine::Touch& t : engine::Input::Touches()) {
        // A finger held still would otherwise add a line in every frame.
        if (t.phase == engine::TouchPhase::Stationary) continue;
        char line[96];
        std::snprintf(line, sizeof(line), "touch %d %s %.0f %.0f", t.fingerId, PhaseName(t.phase), t.position.x, t.position.y);
        engine::Log::Write(line);
    }
    for (const char* k : kKeys) {
        if (engine::Input::KeyDown(k)) {
            char line[48];
            std::snprintf(line, sizeof(line), "key %s", k);
            engine::Log::Write(line);
        }
    }
}

}  // namespace bench
