#include "engine/app/ScriptInput.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/data/Log.h"
#include "engine/data/SceneLoader.h"
#include "engine/data/Value.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Clickable.h"

namespace engine {

namespace {
bool ReadPoint(const Value& v, Vec2& out) {
    if (!v.IsArray() || v.Size() != 2 || !v[0].IsNumber() || !v[1].IsNumber()) return false;
    out = {static_cast<float>(v[0].AsNumber()), static_cast<float>(v[1].AsNumber())};
    return true;
}

constexpr int kScriptFinger = 0;
// Frames and lengths stay in int32 range so that a step's end (frame + frames) never overflows.
constexpr int64_t kMaxFrame = 2147483647;
}  // namespace

bool ScriptInput::Load(const std::string& path, std::string& error) {
    std::string text;
    if (!SceneLoader::ReadFile(path, text)) {
        error = "cannot read " + path;
        return false;
    }
    return Parse(text, error);
}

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
    for (size_t i = 0; i < doc.Size(); ++i) {
        const Value& s = doc[i];
        const std::string at = "step " + std::to_string(i) + ": ";
        if (!s.IsObject()) return (error = at + "a step is an object", false);
        const Value* frame = s.Get("frame");
        if (!frame || !frame->IsInt() || frame->AsInt() < 1 || frame->AsInt() > kMaxFrame) {
            return (error = at + "needs \"frame\", a whole number from 1 to " + std::to_string(kMaxFrame), false);
        }
        Step step;
        step.frame = frame->AsInt();
        int kinds = 0;
        for (const auto& [key, value] : s.Members()) {
            if (key == "frame") continue;
            if (key == "frames") {
                if (!value.IsInt() || value.AsInt() < 1 || value.AsInt() > kMaxFrame) {
                    return (error = at + "\"frames\" must be a whole number from 1 to " + std::to_string(kMaxFrame), false);
                }
                step.frames = value.AsInt();
            } else if (key == "tap" || key == "hold") {
                ++kinds;
                step.kind = key == "tap" ? Kind::Tap : Kind::Hold;
                if (value.IsObject()) {
                    const Value* obj = value.Get("object");
                    if (!obj || !obj->IsString() || obj->AsString().empty()) {
                        return (error = at + "\"" + key + "\" on an object needs {\"object\": name}", false);
                    }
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
            } else {
                return (error = at + "unknown key \"" + key + "\"", false);
            }
        }
        if (kinds != 1) return (error = at + "needs exactly one of tap, hold, swipe, key, click", false);
        if (step.kind == Kind::Tap) step.frames = 1;
        steps_.push_back(std::move(step));
    }
    std::stable_sort(steps_.begin(), steps_.end(), [](const Step& a, const Step& b) { return a.frame < b.frame; });
    return true;
}

int64_t ScriptInput::LastFrame() const {
    int64_t last = 0;
    for (const Step& s : steps_) last = std::max(last, s.frame + s.frames);
    return last;
}

void ScriptInput::Feed(int64_t frame) {
    for (size_t i = 0; i < steps_.size(); ++i) {
        Step& s = steps_[i];
        if (frame < s.frame || frame > s.frame + s.frames) continue;
        const int64_t t = frame - s.frame;
        switch (s.kind) {
            case Kind::Tap:
            case Kind::Hold: {
                if (t == 0 && !s.object.empty()) {
                    Object* o = World::Current().FindObject(s.object);
                    Camera* cam = Camera::Main();
                    // An element of a screen canvas is placed in screen pixels already.
                    const Canvas* canvas = o ? Canvas::Of(*o) : nullptr;
                    const bool onScreen = canvas && canvas->renderMode == CanvasRenderMode::ScreenSpaceOverlay;
                    if (!o || (!cam && !onScreen)) {
                        Log::Error("script step " + std::to_string(i) + ": no object \"" + s.object + "\" to tap");
                        s.frames = -1;
                        continue;
                    }
                    s.from = onScreen ? o->Position().xy() : cam->WorldToScreen(o->Position()).xy();
                }
                if (s.frames < 0) continue;
                if (t == 0) Input::FingerDown(kScriptFinger, s.from);
                else if (t == s.frames) Input::FingerUp(kScriptFinger, s.from);
                break;
            }
            case Kind::Swipe: {
                const float k = static_cast<float>(t) / static_cast<float>(s.frames);
                const Vec2 p = s.from + (s.to - s.from) * k;
                if (t == 0) Input::FingerDown(kScriptFinger, p);
                else if (t < s.frames) Input::FingerMove(kScriptFinger, p);
                else {
                    Input::FingerMove(kScriptFinger, p);
                    Input::FingerUp(kScriptFinger, p);
                }
                break;
            }
            case Kind::Key:
                if (t == 0) Input::KeyPress(s.key);
                else if (t == 1) Input::KeyRelease(s.key);
                break;
            case Kind::Click: {
                if (t != 0) break;
                Object* o = World::Current().FindPath(s.object);
                Clickable* button = nullptr;
                if (o) {
                    for (const auto& c : o->Components()) {
                        if ((button = dynamic_cast<Clickable*>(c.get()))) break;
                    }
                }
                if (!button) {
                    Log::Error("script step " + std::to_string(i) + ": no button \"" + s.object + "\"");
                } else if (!button->Click()) {
                    Log::Write("script step " + std::to_string(i) + ": button \"" + s.object + "\" cannot be pressed now");
                }
                break;
            }
        }
    }
}

}  // namespace engine
