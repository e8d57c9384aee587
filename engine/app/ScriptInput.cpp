/*
 * Turns a JSON list of steps into touch, mouse, key and button input, played frame by frame. Parse
 * checks every step before it accepts the list and sorts the steps by frame; Feed relies on that
 * order to start each one when its frame comes. Between calls, next_ marks the first step not yet
 * started, and active_ holds the indices of steps still under way. Each Feed runs the registered
 * checks first, and once one fails the script sends nothing more. Some steps span several frames,
 * others make a single input call in the frame they name.
 */
#include "engine/app/ScriptInput.h"

#include "engine/app/RunChecks.h"

#include <algorithm>
#include <charconv>

#include "engine/camera/Camera.h"
#include "engine/core/World.h"
#include "engine/data/Log.h"
#include "engine/data/Value.h"
#include "engine/input/Input.h"
#include "engine/scene/SceneLoader.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Clickable.h"

namespace engine {

namespace {
// Writes to out only when the whole value fits, so a refused value leaves the caller's point as it
// was.
bool ReadPoint(const Value& v, Vec2& out) {
    if (!v.IsArray() || v.Size() != 2 || !v[0].IsNumber() || !v[1].IsNumber()) return false;
    out = {static_cast<float>(v[0].AsNumber()), static_cast<float>(v[1].AsNumber())};
    return true;
}

// Taps, holds and swipes all drive this one finger, so steps of these kinds whose frames overlap
// act on the same touch.
constexpr int kScriptFinger = 0;
// Frames and lengths stay in int32 range so that a step's end (frame + frames) never overflows.
constexpr int64_t kMaxFrame = 2147483647;

// The size travels in a Vec2 of floats. Whole numbers up to 16384 are exact in a float, so the
// cast back to int when Feed applies the view loses nothing.
bool ReadSize(const Value& v, Vec2& out) {
    if (!v.IsArray() || v.Size() != 2 || !v[0].IsInt() || !v[1].IsInt()) return false;
    const int64_t w = v[0].AsInt();
    const int64_t h = v[1].AsInt();
    if (w < 1 || h < 1 || w > 16384 || h > 16384) return false;
    out = {static_cast<float>(w), static_cast<float>(h)};
    return true;
}

// The shape a step's value must have. True is for steps that carry no data: the value has to be
// the literal true, and false is refused.
enum class RawValue { Point, Key, True, Size };
struct RawKind {
    const char* key;
    ScriptInput::Kind kind;
    RawValue value;
};
// Steps that become one input call in one frame. A new row also needs its case in the switch in
// Feed, and a kind that sorts at or after Kind::Down, because Parse tells these steps apart by
// that comparison.
constexpr RawKind kRawKinds[] = {
    {"down", ScriptInput::Kind::Down, RawValue::Point},
    {"move", ScriptInput::Kind::Move, RawValue::Point},
    {"up", ScriptInput::Kind::Up, RawValue::Point},
    {"cancel", ScriptInput::Kind::Cancel, RawValue::True},
    {"mousemove", ScriptInput::Kind::MouseMove, RawValue::Point},
    {"mousedown", ScriptInput::Kind::MousePress, RawValue::True},
    {"mouseup", ScriptInput::Kind::MouseRelease, RawValue::True},
    {"keydown", ScriptInput::Kind::KeyDown, RawValue::Key},
    {"keyup", ScriptInput::Kind::KeyUp, RawValue::Key},
    {"view", ScriptInput::Kind::View, RawValue::Size},
};
// The result points into the constant table, so it stays valid for the whole run. Keys outside the
// table, such as "frame" or "tap", give nullptr.
const RawKind* FindRaw(std::string_view key) {
    for (const RawKind& r : kRawKinds) {
        if (key == r.key) return &r;
    }
    return nullptr;
}
}  // namespace

// When the file cannot be read, the steps loaded earlier stay in place, as Parse is not reached.
bool ScriptInput::Load(const std::string& path, std::string& error) {
    std::string text;
    if (!SceneLoader::ReadFile(path, text)) {
        error = "cannot read " + path;
        return false;
    }
    return Parse(text, error);
}

// Stops at the first fault and names it in error. Text that is not a JSON list leaves the earlier
// script untouched; a bad step found later leaves only the steps before it, not yet sorted.
bool ScriptInput::Parse(std::string_view text, std::string& error) {
    Value doc;
    std::string perr;
    if (!ParseJson(text, doc, perr)) {
        error = perr;
        return false;
    }
    if (!doc.IsArray()) {
        error = "a script is a list of steps";
        return false;
    }
    steps_.clear();
    recorded_.reset();
    next_ = 0;
    // The entries are indices into steps_, so they must go whenever steps_ is cleared.
    active_.clear();
    for (size_t i = 0; i < doc.Size(); ++i) {
        const Value& s = doc[i];
        const std::string at = "step " + std::to_string(i) + ": ";
        // The comma expression stores the message and yields false, so each refusal is a single
        // return. Step numbers count from 0 and include a recording's header.
        if (!s.IsObject()) return (error = at + "a step is an object", false);
        // Tested before "frame", because the header's frame is 0 and the range check below would
        // refuse it.
        if (const Value* header = s.Get("record")) {
            if (i != 0) return (error = at + "\"record\" is a recording's header, the first step only", false);
            if (!ReadRecordHeader(s, *header, at, error)) return false;
            continue;
        }
        const Value* frame = s.Get("frame");
        if (!frame || !frame->IsInt() || frame->AsInt() < 1 || frame->AsInt() > kMaxFrame) {
            return (error = at + "needs \"frame\", a whole number from 1 to " + std::to_string(kMaxFrame), false);
        }
        Step step;
        step.frame = frame->AsInt();
        // Counts the action keys, so that a step with none, or with two such as "tap" and "key",
        // is refused after the loop.
        int kinds = 0;
        // Kept until all members are read: whether a finger is allowed depends on the kind, which
        // may come later in the object.
        const Value* finger = nullptr;
        bool framesGiven = false;
        for (const auto& [key, value] : s.Members()) {
            if (key == "frame") continue;
            const RawKind* raw = FindRaw(key);
            if (key == "frames") {
                if (!value.IsInt() || value.AsInt() < 1 || value.AsInt() > kMaxFrame) {
                    return (error = at + "\"frames\" must be a whole number from 1 to " + std::to_string(kMaxFrame), false);
                }
                step.frames = value.AsInt();
                framesGiven = true;
            } else if (key == "finger") {
                finger = &value;
            } else if (key == "tap" || key == "hold") {
                ++kinds;
                step.kind = key == "tap" ? Kind::Tap : Kind::Hold;
                if (value.IsObject()) {
                    const Value* obj = value.Get("object");
                    if (!obj || !obj->IsString() || obj->AsString().empty()) {
                        return (error = at + "\"" + key + "\" on an object needs {\"object\": name}", false);
                    }
                    // Only the name is kept here. Feed looks the object up in the step's first
                    // frame, so it need not exist while the script is parsed.
                    step.object = obj->AsString();
                } else if (!ReadPoint(value, step.from)) {
                    return (error = at + "\"" + key + "\" needs [x, y] or {\"object\": name}", false);
                }
            } else if (key == "swipe") {
                ++kinds;
                step.kind = Kind::Swipe;
                if (!value.IsArray() || value.Size() != 2 || !ReadPoint(value[0], step.from) ||
                    !ReadPoint(value[1], step.to)) {
                    return (error = at + "\"swipe\" needs [[x1, y1], [x2, y2]]", false);
                }
            } else if (key == "key") {
                ++kinds;
                step.kind = Kind::Key;
                if (!value.IsString() || value.AsString().empty()) return (error = at + "\"key\" needs a key name", false);
                step.key = value.AsString();
            } else if (key == "click") {
                ++kinds;
                step.kind = Kind::Click;
                if (!value.IsString() || value.AsString().empty()) return (error = at + "\"click\" needs an object path", false);
                step.object = value.AsString();
            } else if (raw) {
                ++kinds;
                step.kind = raw->kind;
                // ReadPoint and ReadSize store their result in step.from as they check it, so a
                // view step carries its width and height there.
                const bool ok = raw->value == RawValue::Point ? ReadPoint(value, step.from)
                                : raw->value == RawValue::Key ? value.IsString() && !value.AsString().empty()
                                : raw->value == RawValue::Size ? ReadSize(value, step.from)
                                                               : value.IsBool() && value.AsBool();
                if (!ok) {
                    const char* wanted = raw->value == RawValue::Point ? "[x, y]"
                                         : raw->value == RawValue::Key ? "a key name"
                                         : raw->value == RawValue::Size ? "[width, height], whole numbers from 1 to 16384"
                                                                        : "true";
                    return (error = at + "\"" + key + "\" needs " + wanted, false);
                }
                if (raw->value == RawValue::Key) step.key = value.AsString();
            } else {
                return (error = at + "unknown key \"" + key + "\"", false);
            }
        }
        if (kinds != 1) {
            return (error = at + "needs exactly one of tap, hold, swipe, key, click, down, move, up, cancel, mousemove, mousedown, mouseup, keydown, keyup, view", false);
        }
        const bool fingerStep = step.kind == Kind::Down || step.kind == Kind::Move || step.kind == Kind::Up || step.kind == Kind::Cancel;
        if (finger) {
            if (!fingerStep) return (error = at + "\"finger\" belongs to down, move, up and cancel", false);
            if (!finger->IsInt() || finger->AsInt() < 0 || finger->AsInt() > kMaxFinger) {
                return (error = at + "\"finger\" must be a whole number from 0 to " + std::to_string(kMaxFinger), false);
            }
            step.finger = static_cast<int>(finger->AsInt());
        }
        // Depends on the order of the enum: a kind that lasts several frames must be declared
        // before Down, or it would lose its length here.
        if (step.kind >= Kind::Down) {
            if (framesGiven) return (error = at + "a recorded step takes no \"frames\"", false);
            step.frames = 0;  // its frame only
        }
        // A tap goes down in its frame and up in the next, whatever "frames" said: at frame 10
        // with "frames" 30 it still lifts at 11.
        if (step.kind == Kind::Tap) step.frames = 1;
        steps_.push_back(std::move(step));
    }
    // Feed stops at the first step whose frame lies ahead, so the list must be in order. The
    // stable sort keeps steps of one frame as written, so a move listed before an up at frame 12
    // is still sent first.
    std::stable_sort(steps_.begin(), steps_.end(), [](const Step& a, const Step& b) { return a.frame < b.frame; });
    // Each index enters active_ once, so this room is enough for the whole script and Feed's
    // pushes do not reallocate.
    active_.reserve(steps_.size());
    return true;
}

// Looks for "click" steps only; a tap on an object goes through the finger and does not count.
bool ScriptInput::HasClicks() const {
    return std::any_of(steps_.begin(), steps_.end(), [](const Step& s) { return s.kind == Kind::Click; });
}

// Fills recorded_ only after every check has passed, so a refused header leaves it empty, as Parse
// reset it.
bool ScriptInput::ReadRecordHeader(const Value& step, const Value& header, const std::string& at, std::string& error) {
    const Value* frame = step.Get("frame");
    // With "frame" and "record" both present, a count of two means the step holds nothing else.
    if (!frame || !frame->IsInt() || frame->AsInt() != 0 || step.Members().size() != 2) {
        return (error = at + "a recording's header is {\"frame\": 0, \"record\": {\"seed\": N, \"size\": [W, H]}}", false);
    }
    Recorded r;
    const Value* seed = header.IsObject() ? header.Get("seed") : nullptr;
    const Value* size = header.IsObject() ? header.Get("size") : nullptr;
    // A seed beyond a JSON whole number's safe range is written as a string of digits.
    bool seedOk = seed && seed->IsInt() && seed->AsInt() >= 0;
    if (seedOk) r.seed = static_cast<uint64_t>(seed->AsInt());
    if (seed && seed->IsString()) {
        const std::string& digits = seed->AsString();
        // The digits must be used up to the end: "12x" stops early and is refused, as are a sign,
        // a space and a number too large for 64 bits.
        const auto res = std::from_chars(digits.data(), digits.data() + digits.size(), r.seed);
        seedOk = !digits.empty() && res.ec == std::errc() && res.ptr == digits.data() + digits.size();
    }
    if (!seedOk) return (error = at + "\"record\" needs \"seed\", a whole number from 0", false);
    if (!size || !size->IsArray() || size->Size() != 2 || !(*size)[0].IsInt() || !(*size)[1].IsInt() ||
        (*size)[0].AsInt() < 64 || (*size)[1].AsInt() < 64 || (*size)[0].AsInt() > 8192 || (*size)[1].AsInt() > 8192) {
        return (error = at + "\"record\" needs \"size\": [W, H], each from 64 to 8192", false);
    }
    r.width = static_cast<int>((*size)[0].AsInt());
    r.height = static_cast<int>((*size)[1].AsInt());
    for (const auto& [key, value] : header.Members()) {
        (void)value;
        if (key != "seed" && key != "size") return (error = at + "\"record\": unknown key \"" + key + "\"", false);
    }
    recorded_ = r;
    return true;
}

int64_t ScriptInput::LastFrame() const {
    int64_t last = 0;
    // The last step in order need not end last: a hold at frame 10 for 100 frames ends at 110,
    // after a step at frame 50. An empty script gives 0.
    for (const Step& s : steps_) last = std::max(last, s.frame + s.frames);
    return last;
}

void ScriptInput::Feed(int64_t frame) {
    if (!failure_.empty()) return;
    const Engine* engine = Engine::Current();
    // Runs before any input, so a frame whose check fails gets none from the script. Without an
    // engine the seed is reported as 0.
    failure_ = RunChecks::Run("script", frame, engine ? engine->Config().seed : 0);
    if (!failure_.empty()) return;
    while (next_ < steps_.size() && steps_[next_].frame <= frame) active_.push_back(next_++);
    // Indices are added in sorted order and the removal at the end keeps that order, so a frame's
    // input calls follow the order of steps_.
    for (const size_t i : active_) {
        Step& s = steps_[i];
        // When frames were skipped, a step may be picked up after its span and is then dropped
        // without input: a "down" at frame 5 first seen at 7 is past 5 + 0.
        if (frame < s.frame || frame > s.frame + s.frames) continue;
        const int64_t t = frame - s.frame;
        switch (s.kind) {
            case Kind::Tap:
            case Kind::Hold: {
                // The place is found once and kept in s.from, so the finger lifts where it went
                // down even if the object has moved since.
                if (t == 0 && !s.object.empty()) {
                    Object* o = World::Current().FindObject(s.object);
                    Camera* cam = Camera::Main();
                    // An element of a screen canvas is placed in screen pixels already.
                    const Canvas* canvas = o ? Canvas::Of(*o) : nullptr;
                    const bool onScreen = canvas && canvas->renderMode == CanvasRenderMode::ScreenSpaceOverlay;
                    if (!o || (!cam && !onScreen)) {
                        Log::Error("script step " + std::to_string(i) + ": no object \"" + s.object + "\" to tap");
                        // A length of -1 puts the step's end before its start, so it is removed at
                        // the end of this call and no lift follows for a finger that never went
                        // down.
                        s.frames = -1;
                        continue;
                    }
                    s.from = onScreen ? o->Position().xy() : cam->WorldToScreen(o->Position()).xy();
                }
                if (s.frames < 0) continue;
                // Nothing is sent between the two: a hold at frame 30 for 20 frames goes down at
                // 30 and up at 50.
                if (t == 0) Input::FingerDown(kScriptFinger, s.from);
                else if (t == s.frames) Input::FingerUp(kScriptFinger, s.from);
                break;
            }
            case Kind::Swipe: {
                // Runs from 0 to 1 over the step: from x 100 to 200 in 4 frames, t = 1 gives 125
                // and t = 4 gives 200.
                const float k = static_cast<float>(t) / static_cast<float>(s.frames);
                const Vec2 p = s.from + (s.to - s.from) * k;
                if (t == 0) Input::FingerDown(kScriptFinger, p);
                else if (t < s.frames) Input::FingerMove(kScriptFinger, p);
                else {
                    // The end point goes out as a move before the lift, so the last stretch of the
                    // swipe is reported as movement too.
                    Input::FingerMove(kScriptFinger, p);
                    Input::FingerUp(kScriptFinger, p);
                }
                break;
            }
            case Kind::Key:
                // The release comes one frame after the press, however long the step is: pressed
                // at 20, released at 21.
                if (t == 0) Input::KeyPress(s.key);
                else if (t == 1) Input::KeyRelease(s.key);
                break;
            case Kind::Click: {
                if (t != 0) break;
                // A click is looked up by path, while a tap or hold looks its object up with
                // FindObject.
                Object* o = World::Current().FindPath(s.object);
                Clickable* button = nullptr;
                if (o) {
                    for (const auto& c : o->Components()) {
                        // The first Clickable among the components is the one pressed; any further
                        // ones are ignored.
                        if ((button = dynamic_cast<Clickable*>(c.get()))) break;
                    }
                }
                if (!button) {
                    Log::Error("script step " + std::to_string(i) + ": no button \"" + s.object + "\"");
                } else if (!button->Click()) {
                    // A button that refuses the press is only logged, and a missing one is logged
                    // as an error; neither sets failure_, so the script plays on.
                    Log::Write("script step " + std::to_string(i) + ": button \"" + s.object + "\" cannot be pressed now");
                }
                break;
            }
            // From here on each step has length 0, so the span check above lets it through in its
            // own frame only and no test of t is needed.
            case Kind::Down: Input::FingerDown(s.finger, s.from); break;
            case Kind::Move: Input::FingerMove(s.finger, s.from); break;
            case Kind::Up: Input::FingerUp(s.finger, s.from); break;
            case Kind::Cancel: Input::FingerCancel(s.finger); break;
            case Kind::MouseMove: Input::MouseMove(s.from); break;
            case Kind::MousePress: Input::MousePress(); break;
            case Kind::MouseRelease: Input::MouseRelease(); break;
            case Kind::KeyDown: Input::KeyPress(s.key); break;
            case Kind::KeyUp: Input::KeyRelease(s.key); break;
            case Kind::View: Input::SetScreenSize(static_cast<int>(s.from.x), static_cast<int>(s.from.y)); break;
        }
    }
    // Steps over after this frame leave the walk (a failed tap on an object has frames -1).
    active_.erase(std::remove_if(active_.begin(), active_.end(), [&](size_t i) { return frame >= steps_[i].frame + steps_[i].frames; }),
                  active_.end());
}

}  // namespace engine
