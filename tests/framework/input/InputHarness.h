#pragma once
// Test harness for the input readers: a scripted input source that feeds the engine's input at
// given frames, and a recorder that writes down every event of the hub as it is raised.
#include <array>
#include <cstdio>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/app/Engine.h"
#include "engine/core/Object.h"
#include "engine/input/Input.h"
#include "framework/input/StandardInput.h"

namespace input_tests {

/// One frame's input actions, fed after the engine began the frame.
using Action = std::function<void()>;

inline Action Down(int id, float x, float y) { return [=] { engine::Input::FingerDown(id, {x, y}); }; }
inline Action Move(int id, float x, float y) { return [=] { engine::Input::FingerMove(id, {x, y}); }; }
inline Action Up(int id, float x, float y) { return [=] { engine::Input::FingerUp(id, {x, y}); }; }
inline Action Cancel(int id) { return [=] { engine::Input::FingerCancel(id); }; }
inline Action Press(std::string key) { return [=] { engine::Input::KeyPress(key); }; }
inline Action Release(std::string key) { return [=] { engine::Input::KeyRelease(key); }; }
inline Action Click(float x, float y) {
    return [=] {
        engine::Input::MouseMove({x, y});
        engine::Input::MousePress();
    };
}
inline Action Nothing() { return [] {}; }
/// Several actions in the same frame.
inline Action Both(Action a, Action b) {
    return [=] {
        a();
        b();
    };
}

/// Feeds the next queued frame's actions at each frame.
class ScriptedInput : public engine::InputSource {
public:
    void Queue(Action f) { frames_.push_back(std::move(f)); }
    void Feed(int64_t) override {
        if (next_ < frames_.size()) frames_[next_++]();
    }

private:
    std::vector<Action> frames_;
    size_t next_ = 0;
};

/// Subscribes to all twenty hub events while alive and keeps the names raised, with their
/// argument ("onSpaceTouch(Crate)", "onScreenTouchPosition(10,20,0)").
class HubRecorder {
public:
    HubRecorder() { Each(true); }
    ~HubRecorder() { Each(false); }
    HubRecorder(const HubRecorder&) = delete;
    HubRecorder& operator=(const HubRecorder&) = delete;

    /// The events raised since the last call, separated by spaces.
    std::string Take() {
        std::string s;
        for (const auto& e : events_) s += (s.empty() ? "" : " ") + e;
        events_.clear();
        return s;
    }

private:
    using H = Kestro::StandardInput;
    static constexpr std::array<const char*, 15> kPlain = {
        "onTouch",        "onMovedTouch",      "onStationaryTouch", "onCanceledTouch", "onRightTouch",
        "onLeftTouch",    "onStartRightTouch", "onStartLeftTouch",  "onRightEndedTouch", "onLeftEndedTouch",
        "onEndedTouch",   "onRightSwipe",      "onLeftSwipe",       "onUpSwipe",       "onDownSwipe"};

    template <size_t I>
    void Plain() { events_.emplace_back(kPlain[I]); }
    void Space(engine::Object* go) { events_.push_back("onSpaceTouch(" + (go ? go->Name() : "null") + ")"); }
    void TwoD(engine::Object* go) { events_.push_back("on2DTouch(" + (go ? go->Name() : "null") + ")"); }
    void SpacePos(engine::Vec3 p) { events_.push_back("onSpaceTouchPosition" + Text(p)); }
    void ScreenPos(engine::Vec3 p) { events_.push_back("onScreenTouchPosition" + Text(p)); }
    void ScreenMoved(engine::Vec3 p) { events_.push_back("onScreenMovedPosition" + Text(p)); }
    static std::string Text(engine::Vec3 p) {
        char buf[96];
        std::snprintf(buf, sizeof buf, "(%g,%g,%g)", static_cast<double>(p.x), static_cast<double>(p.y),
                      static_cast<double>(p.z));
        return buf;
    }

    template <typename E, typename D>
    static void Hook(E& e, D d, bool on) {
        if (on) e.Subscribe(d);
        else e.Unsubscribe(d);
    }
    template <size_t I>
    void HookPlain(engine::Event<>& e, bool on) { Hook(e, engine::Delegate<void()>::Bind<&HubRecorder::Plain<I>>(this), on); }

    void Each(bool on) {
        HookPlain<0>(H::onTouch, on);
        HookPlain<1>(H::onMovedTouch, on);
        HookPlain<2>(H::onStationaryTouch, on);
        HookPlain<3>(H::onCanceledTouch, on);
        HookPlain<4>(H::onRightTouch, on);
        HookPlain<5>(H::onLeftTouch, on);
        HookPlain<6>(H::onStartRightTouch, on);
        HookPlain<7>(H::onStartLeftTouch, on);
        HookPlain<8>(H::onRightEndedTouch, on);
        HookPlain<9>(H::onLeftEndedTouch, on);
        HookPlain<10>(H::onEndedTouch, on);
        HookPlain<11>(H::onRightSwipe, on);
        HookPlain<12>(H::onLeftSwipe, on);
        HookPlain<13>(H::onUpSwipe, on);
        HookPlain<14>(H::onDownSwipe, on);
        using O = engine::Delegate<void(engine::Object*)>;
        using P = engine::Delegate<void(engine::Vec3)>;
        Hook(H::onSpaceTouch, O::Bind<&HubRecorder::Space>(this), on);
        Hook(H::onSpaceTouchPosition, P::Bind<&HubRecorder::SpacePos>(this), on);
        Hook(H::on2DTouch, O::Bind<&HubRecorder::TwoD>(this), on);
        Hook(H::onScreenTouchPosition, P::Bind<&HubRecorder::ScreenPos>(this), on);
        Hook(H::onScreenMovedPosition, P::Bind<&HubRecorder::ScreenMoved>(this), on);
    }

    std::vector<std::string> events_;
};

/// One frame of a case: its input and the events it must raise ("" for none).
struct Frame {
    Action feed;
    std::string expect;
};

}  // namespace input_tests
