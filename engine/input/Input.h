#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Vec2.h"

namespace engine {

enum class TouchPhase : uint8_t { Began, Moved, Stationary, Ended, Canceled };

/// One finger: its id, its screen position in pixels (y up from the bottom-left) and phase.
struct Touch {
    int fingerId = 0;
    Vec2 position{};
    TouchPhase phase = TouchPhase::Began;
};

/// One feeding call as a recorder sees it (`key` only for keys, `at` for fingers and the mouse's
/// moves, the new width and height for a change of the screen size; it lives only during the call).
struct InputEvent {
    enum class Kind : uint8_t { FingerDown, FingerMove, FingerUp, FingerCancel, MouseMove, MousePress, MouseRelease, KeyPress, KeyRelease, ScreenSize };
    Kind kind = Kind::FingerDown;
    int finger = 0;
    Vec2 at{};
    std::string_view key;
};

/// Told of every feeding call while it is set (Input::SetRecorder): the runner's --record.
class InputRecorder {
public:
    virtual ~InputRecorder() = default;
    virtual void Note(const InputEvent& event) = 0;
};

/// This frame's input, filled by the platform (SDL), a script or the monkey at the
/// start of the frame and read by components during it.
class Input {
public:
    // Reading
    /// The touches the world sees: fingers captured by the interface are left out.
    static const std::vector<Touch>& Touches() { return visible_; }
    static int TouchCount() { return static_cast<int>(visible_.size()); }
    static const Touch& GetTouch(int i) { return visible_[static_cast<size_t>(i)]; }
    /// Every touch, captured ones included (the interface reads these).
    static const std::vector<Touch>& AllTouches() { return touches_; }
    /// The interface takes a finger (it began on a button): the world no longer sees it,
    /// until it lifts. The primary mouse button is finger 0's twin and is hidden with it.
    static void CaptureFinger(int fingerId);
    static bool IsCaptured(int fingerId);
    static Vec2 MousePosition() { return mouse_; }
    /// Primary mouse button: went down this frame, is held, went up this frame.
    static bool MouseButtonDown() { return mouseDown_ && !IsCaptured(0); }
    static bool MouseButton() { return mouseHeld_ && !IsCaptured(0); }
    static bool MouseButtonUp() { return mouseUp_ && !IsCaptured(0); }
    /// A pointer went down this frame: the first touch the world sees that began, else the primary
    /// mouse button going down. True with its screen position in `at`; `at` is untouched otherwise.
    /// Independent of the time scale (a tap lands while the game is paused).
    static bool PointerDown(Vec2& at);
    /// Keys by SDL key name ("A", "Left", "Escape", "Space").
    static bool KeyDown(std::string_view key);
    static bool KeyUp(std::string_view key);
    static bool Key(std::string_view key);
    static int ScreenWidth() { return width_; }
    static int ScreenHeight() { return height_; }

    // Feeding (platform, script, monkey): call BeginFrame, then the events of the frame.
    /// Moves last frame's touches on: began -> stationary, ended/canceled -> gone; clears key edges.
    static void BeginFrame();
    /// A finger goes down, moves or lifts; several events of one finger in a frame are merged.
    static void FingerDown(int fingerId, Vec2 position);
    static void FingerMove(int fingerId, Vec2 position);
    static void FingerUp(int fingerId, Vec2 position);
    static void FingerCancel(int fingerId);
    static void MouseMove(Vec2 position);
    static void MousePress();
    static void MouseRelease();
    static void KeyPress(std::string_view key);
    static void KeyRelease(std::string_view key);
    static void SetScreenSize(int width, int height);
    /// Tells `recorder` of each feeding call from now on (nullptr: none); the calls made while it
    /// is set, fed again in the same order, leave the same input.
    static void SetRecorder(InputRecorder* recorder) { recorder_ = recorder; }
    /// Everything back to idle (a new run, tests).
    static void Reset();

private:
    static Touch* FindTouch(int fingerId);
    static void RefreshVisible();
    static std::vector<Touch> touches_;
    static std::vector<Touch> visible_;
    static std::vector<int> captured_;
    static std::vector<Touch> deferredUps_;  // lifted in the frame they began: ended next frame
    static Vec2 mouse_;
    static bool mouseDown_, mouseHeld_, mouseUp_;
    static std::vector<std::string> keysDown_, keysUp_, keysHeld_;
    static int width_, height_;
    static inline InputRecorder* recorder_ = nullptr;
    static void Note(InputEvent::Kind kind, int finger, Vec2 at, std::string_view key = {}) {
        if (recorder_) recorder_->Note(InputEvent{kind, finger, at, key});
    }
};

}  // namespace engine
