/*
 * Turns the command line into the fields of Options and writes the two texts that describe it.
 * Usage and ManualPage both walk kOptions, so their option lists agree. Parse does not consult
 * that table: it has a branch of its own for each option, so a new option needs a row, a field and
 * a branch. Parse stops at the first bad argument and leaves its message in error, while the
 * fields set before it keep their new values.
 */
#include "app/Options.h"

#include <charconv>
#include <cstring>
#include <string>
#include <string_view>

namespace {
// Accepts the text only when the whole of it is a number: "12x" stops short of the end and fails,
// as does an empty string or a value too large for T. from_chars skips no leading spaces and takes
// no plus sign, and for an unsigned T it refuses "-1".
template <typename T>
bool ParseNumber(std::string_view text, T& out) {
    const char* end = text.data() + text.size();
    auto res = std::from_chars(text.data(), end, out);
    return res.ec == std::errc() && res.ptr == end;
}
}  // namespace

namespace {

// The order here is the order of the help and the manual. An empty value marks a switch, and the
// help carries no full stop because ManualPage adds one.
constexpr OptionInfo kOptions[] = {
    {"--scene", "NAME", "start in this scene (after the start-up scene's services)"},
    {"--headless", "", "no window, no audio device; frames run as fast as they can"},
    {"--frames", "N", "stop after N frames"},
    {"--seed", "N", "seed of the random source (default 0)"},
    {"--script", "FILE",
     "feed input from a JSON list of steps (or a recording: its seed and size apply unless --seed or --size is given)"},
    {"--record", "FILE",
     "write the player's input (and a --script's) as a script that replays the run headless: seed, window size, "
     "finger, mouse and key steps"},
    {"--monkey", "RATE",
     "seeded random taps, holds, swipes, buttons and keys: RATE actions a second (of simulated time, at most 1000), "
     "checking the run's rules every frame"},
    {"--log", "FILE", "write the debug log ('-' for standard output)"},
    {"--trace", "FILE", "write engine events: scenes, sounds, triggers, time scale"},
    {"--screenshot", "FRAME:FILE.png", "save that frame as PNG (repeatable)"},
    {"--size", "WxH", "window size (default 540x960)"},
    {"--stats", "", "print frame-time, allocation, memory (and, in a window, pacing and audio) figures at exit"},
    {"--unpaced", "", "a window run draws as fast as it can (no 60 fps pacing, no vsync)"},
    {"--data-dir", "DIR", "keep the saved data and the settings in DIR"},
    {"--version", "", "show the version"},
    {"--help", "", "show this text"},
};

/// Roff text with its backslashes and leading dots and quotes made harmless.
std::string Roff(std::string_view text) {
    std::string out;
    for (char c : text) {
        // A backslash starts an escape in roff, so it is spelled \e. A bare hyphen may be typeset
        // as a different character, so "--seed" becomes "\-\-seed" and can still be copied.
        if (c == '\\') out += "\\e";
        else if (c == '-') out += "\\-";
        else out += c;
    }
    // Roff takes a line starting with a dot or a quote as a request. The zero-width \& in front
    // makes it plain text; further along the line these characters need nothing.
    if (!out.empty() && (out[0] == '.' || out[0] == '\'')) out.insert(0, "\\&");
    return out;
}

}  // namespace

std::span<const OptionInfo> Options::Table() { return kOptions; }

const char* Options::VersionLine() { return "tarvelo " TARVELO_VERSION; }

const char* Options::Usage() {
    // Built on the first call and kept in a static, so the returned pointer stays valid for later
    // callers.
    static const std::string text = [] {
        constexpr size_t kColumn = 24;
        constexpr size_t kWidth = 100;
        std::string t = "usage: tarvelo [options]\n";
        for (const OptionInfo& o : kOptions) {
            std::string head = std::string("  ") + o.name + (*o.value ? std::string(" ") + o.value : "");
            // Leaves at least two spaces before the help: "  --frames N" has 12 characters and
            // gets 12 more to reach column 24, while a head of 23 or longer gets three spaces and
            // pushes its help to the right.
            head += head.size() + 1 < kColumn ? std::string(kColumn - head.size(), ' ') : "   ";
            // The help wraps at a space into the column when the line grows long.
            std::string_view help = o.help;
            std::string line = head;
            // Each pass emits one full line and drops the space it broke at. The rest continues
            // under the help column, so continuation lines have 76 characters of room.
            while (line.size() + help.size() > kWidth) {
                const size_t room = kWidth - line.size();
                const size_t cut = help.substr(0, room).rfind(' ');
                // No space to break at: the rest goes out as one overlong line instead of looping
                // for ever.
                if (cut == std::string_view::npos) break;
                t += line + std::string(help.substr(0, cut)) + "\n";
                help.remove_prefix(cut + 1);
                line = std::string(kColumn, ' ');
            }
            t += line + std::string(help) + "\n";
        }
        return t;
    }();
    return text.c_str();
}

// The fixed text is already escaped by hand, so only the table's strings go through Roff. Requests
// such as .SH and .TP must begin a line, which is why each piece ends with a newline.
std::string Options::ManualPage() {
    std::string m;
    m += ".TH TARVELO 6 \"\" \"tarvelo " TARVELO_VERSION "\" \"Games\"\n";
    m += ".SH NAME\ntarvelo \\- a touch\\-screen arcade game about fuel theft\n";
    m += ".SH SYNOPSIS\n.B tarvelo\n.RI [ options ]\n";
    m += ".SH DESCRIPTION\n"
         "Three short minigames \\(em a leak\\-repair whac\\-a\\-mole on a pipeline, a tanker\\-truck runner and a "
         "diving game down to a valve crank \\(em chosen on a turning main\\-menu wheel. The mouse acts as one "
         "finger; Escape (or the back key) pauses a minigame, M switches the sound.\n"
         ".PP\nWithout options the game opens a portrait window and starts at its logo. The same program runs "
         "headless, deterministically, frame by frame, for tests, replays and soak runs.\n";
    m += ".SH OPTIONS\n";
    for (const OptionInfo& o : kOptions) {
        // .BI alternates bold and italic between its arguments. The quotes keep the space after
        // the name inside the bold part, so the value does not run into it.
        if (*o.value) m += ".TP\n.BI \"" + Roff(o.name) + " \" " + Roff(o.value) + "\n";
        else m += ".TP\n.B " + Roff(o.name) + "\n";
        m += Roff(o.help) + ".\n";
    }
    m += ".SH ENVIRONMENT\n"
         ".TP\n.B TARVELO_ASSETS\nthe folder holding the game's scenes, templates, controllers, data and shaders "
         "(and, when it holds sounds/, the generated art and sounds); by default\n"
         ".I ../share/tarvelo\nbeside the program's folder.\n"
         ".TP\n.B TARVELO_GENERATED\nthe folder holding the generated art/ and sounds/.\n"
         ".TP\n.B TARVELO_FONTS\na folder holding DejaVuSans.ttf and DejaVuSans\\-Bold.ttf, in place of the fonts "
         "fontconfig finds.\n";
    m += ".SH FILES\n"
         ".TP\n.I $XDG_DATA_HOME/tarvelo/store.txt\nthe records (best results), by default under "
         ".IR ~/.local/share .\n"
         ".TP\n.I $XDG_CONFIG_HOME/tarvelo/settings.txt\nthe settings (the sound switch), by default under "
         ".IR ~/.config .\n";
    m += ".SH EXIT STATUS\n0 when the run ends normally, 1 when it fails (a refused scene, no display), 2 on bad "
         "usage or a missing asset folder.\n";
    return m;
}

// Repeating an option overwrites its earlier value, except --screenshot, which adds to a list.
// --help and --version only set flags, so a bad argument after them still fails.
bool Options::Parse(int argc, const char* const* argv, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // Takes the next argument as the value and moves i past it, so the loop does not read it
        // as an option. Whatever follows is taken, even if it starts with dashes: "--log --stats"
        // logs to a file named "--stats".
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
        } else if (arg == "--version") {
            version = true;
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
            // Zero is accepted. Negative counts are refused, which leaves the default of -1 to
            // mean that no count was given.
            if (!ParseNumber(v, frames) || frames < 0) return (error = "--frames needs a whole number, got \"" + std::string(v) + "\"", false);
        } else if (arg == "--seed") {
            if (!value(v)) return false;
            if (!ParseNumber(v, seed)) return (error = "--seed needs a whole number, got \"" + std::string(v) + "\"", false);
            // Tells an explicit "--seed 0" from the default of 0, since a recording's seed applies
            // only when none was given.
            seedGiven = true;
        } else if (arg == "--script") {
            if (!value(v)) return false;
            script = v;
        } else if (arg == "--monkey") {
            if (!value(v)) return false;
            // Written as !(rate > 0) so that "nan", which from_chars can parse, is refused too:
            // each comparison with it is false.
            if (!ParseNumber(v, monkeyRate) || !(monkeyRate > 0.0f) || monkeyRate > 1000.0f) {
                return (error = "--monkey needs a rate above 0 and at most 1000 actions a second, got \"" + std::string(v) + "\"", false);
            }
        } else if (arg == "--record") {
            if (!value(v)) return false;
            if (v.empty()) return (error = "--record needs a file name", false);
            record = v;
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
            // The length test comes before the suffix test, so size() - 4 cannot wrap round.
            // "12:a.png" gives frame 12 and "a.png"; frames count from 1.
            if (colon == std::string_view::npos || !ParseNumber(v.substr(0, colon), frame) || frame < 1 ||
                colon + 1 >= v.size() || v.size() < colon + 5 || v.substr(v.size() - 4) != ".png") {
                return (error = "--screenshot needs FRAME:FILE.png, got \"" + std::string(v) + "\"", false);
            }
            screenshots.emplace_back(frame, std::string(v.substr(colon + 1)));
        } else if (arg == "--size") {
            if (!value(v)) return false;
            const size_t x = v.find('x');
            // "640x480" splits at the first x into 640 and 480. Both halves must be whole numbers,
            // so "640x480x2" fails on its second half.
            if (x == std::string_view::npos || !ParseNumber(v.substr(0, x), width) ||
                !ParseNumber(v.substr(x + 1), height) || width < 64 || height < 64 || width > 8192 || height > 8192) {
                return (error = "--size needs WxH between 64 and 8192, got \"" + std::string(v) + "\"", false);
            }
            sizeGiven = true;
        } else {
            error = "unknown option \"" + std::string(arg) + "\"";
            return false;
        }
    }
    return true;
}
