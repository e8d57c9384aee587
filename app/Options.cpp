#include "app/Options.h"

#include <charconv>
#include <cstring>
#include <string_view>

namespace {
template <typename T>
bool ParseNumber(std::string_view text, T& out) {
    const char* end = text.data() + text.size();
    auto res = std::from_chars(text.data(), end, out);
    return res.ec == std::errc() && res.ptr == end;
}
}  // namespace

const char* Options::Usage() {
    return "usage: tarvelo [options]\n"
           "  --scene NAME            start in this scene (after the start-up scene's services)\n"
           "  --headless              no window, no audio device; frames run as fast as they can\n"
           "  --frames N              stop after N frames\n"
           "  --seed N                seed of the random source (default 0)\n"
           "  --script FILE           feed input from a JSON list of steps\n"
           "  --monkey RATE           seeded random taps, holds, swipes, buttons and keys: RATE actions a second\n"
           "                          (of simulated time, at most 1000), checking the run's rules every frame\n"
           "  --log FILE              write the debug log ('-' for standard output)\n"
           "  --trace FILE            write engine events: scenes, sounds, triggers, time scale\n"
           "  --screenshot FRAME:FILE.png   save that frame as PNG (repeatable)\n"
           "  --size WxH              window size (default 540x960)\n"
           "  --stats                 print frame-time, allocation, memory (and, in a window, pacing and audio)\n"
           "                          figures at exit\n"
           "  --unpaced               a window run draws as fast as it can (no 60 fps pacing, no vsync)\n"
           "  --data-dir DIR          keep the saved data in DIR\n"
           "  --help                  show this text\n";
}

bool Options::Parse(int argc, const char* const* argv, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        auto value = [&](std::string_view& out) {
            if (i + 1 >= argc) {
                error = std::string(arg) + " needs a value";
                return false;
            }
            out = argv[++i];
            return true;
        };
        std::string_view v;
        if (arg == "--help" || arg == "-h") {
            help = true;
        } else if (arg == "--headless") {
            headless = true;
        } else if (arg == "--stats") {
            stats = true;
        } else if (arg == "--unpaced") {
            unpaced = true;
        } else if (arg == "--scene") {
            if (!value(v)) return false;
            if (v.empty()) return (error = "--scene needs a scene name", false);
            scene = v;
        } else if (arg == "--frames") {
            if (!value(v)) return false;
            if (!ParseNumber(v, frames) || frames < 0) return (error = "--frames needs a whole number, got \"" + std::string(v) + "\"", false);
        } else if (arg == "--seed") {
            if (!value(v)) return false;
            if (!ParseNumber(v, seed)) return (error = "--seed needs a whole number, got \"" + std::string(v) + "\"", false);
        } else if (arg == "--script") {
            if (!value(v)) return false;
            script = v;
        } else if (arg == "--monkey") {
            if (!value(v)) return false;
            if (!ParseNumber(v, monkeyRate) || !(monkeyRate > 0.0f) || monkeyRate > 1000.0f) {
                return (error = "--monkey needs a rate above 0 and at most 1000 actions a second, got \"" + std::string(v) + "\"", false);
            }
        } else if (arg == "--log") {
            if (!value(v)) return false;
            log = v;
        } else if (arg == "--trace") {
            if (!value(v)) return false;
            trace = v;
        } else if (arg == "--data-dir") {
            if (!value(v)) return false;
            dataDir = v;
        } else if (arg == "--screenshot") {
            if (!value(v)) return false;
            const size_t colon = v.find(':');
            int64_t frame = 0;
            if (colon == std::string_view::npos || !ParseNumber(v.substr(0, colon), frame) || frame < 1 ||
                colon + 1 >= v.size() || v.size() < colon + 5 || v.substr(v.size() - 4) != ".png") {
                return (error = "--screenshot needs FRAME:FILE.png, got \"" + std::string(v) + "\"", false);
            }
            screenshots.emplace_back(frame, std::string(v.substr(colon + 1)));
        } else if (arg == "--size") {
            if (!value(v)) return false;
            const size_t x = v.find('x');
            if (x == std::string_view::npos || !ParseNumber(v.substr(0, x), width) ||
                !ParseNumber(v.substr(x + 1), height) || width < 64 || height < 64 || width > 8192 || height > 8192) {
                return (error = "--size needs WxH between 64 and 8192, got \"" + std::string(v) + "\"", false);
            }
        } else {
            error = "unknown option \"" + std::string(arg) + "\"";
            return false;
        }
    }
    return true;
}
