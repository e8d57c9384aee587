#pragma once
#include <cstdint>
#include <vector>

#include "engine/math/Vec2.h"
#include "engine/platform/GameView.h"

union SDL_Event;

namespace engine {

/// What the window's events ask of the platform besides the frame's input. (Escape and the
/// Android back button are keys, "Escape" and "AC Back": the engine hands them on.)
struct WindowRequests {
    bool quit = false;
    bool toggleFullscreen = false;
    bool toggleMute = false;
    bool focusLost = false;
    bool focusGained = false;
    bool resized = false;
};

/// Turns SDL events into the frame's input (engine::Input): real touches with small
/// finger ids, the primary mouse button as finger 0 while no real touch is down (SDL's
/// own mouse events made from touches, and touches made from the mouse, are ignored so
/// nothing is doubled), the mouse position, keys by SDL key name. Positions are pixels
/// of the letterboxed game view with y up; a press that starts on a letterbox bar is
/// not the game's and is ignored.
class SdlEventTranslator {
public:
    /// The mouse as a finger uses this id; real touches take the smallest free id.
    static constexpr int kMouseFinger = 0;

    /// The window's size in points (mouse coordinates) and its drawable in pixels.
    void SetWindowSize(int pointsWidth, int pointsHeight, int pixelsWidth, int pixelsHeight);
    const ViewRect& View() const { return view_; }

    /// Feeds one event to Input and notes what else it asks for in `requests`.
    void Translate(const SDL_Event& event, WindowRequests& requests);
    /// Lifts every finger and the mouse button (the window lost focus mid-touch).
    void CancelAll();

    /// A window point (SDL mouse coordinates, y down) in game-view pixels, y up.
    Vec2 FromWindowPoint(float x, float y) const;
    /// A touch position normalised to the window (0..1, y down) in game-view pixels, y up.
    Vec2 FromNormalized(float x, float y) const;
    /// True when a game-view point is inside the view.
    bool InView(Vec2 p) const;
    size_t RealTouchCount() const { return fingers_.size(); }

private:
    struct Finger {
        int64_t sdlId = 0;
        int64_t device = 0;
        int id = 0;
    };
    Finger* FindFinger(int64_t device, int64_t sdlId);
    int FreeFingerId() const;
    // The mouse's and the fingers' events, each of one SDL event type.
    void OnMouseMotion(const SDL_Event& e);
    void OnMouseButtonDown(const SDL_Event& e);
    void OnMouseButtonUp(const SDL_Event& e);
    void OnFingerDown(const SDL_Event& e);
    void OnFingerMotion(const SDL_Event& e);
    void OnFingerUp(const SDL_Event& e);

    int pointsWidth_ = 540;
    int pointsHeight_ = 960;
    int pixelsWidth_ = 540;
    int pixelsHeight_ = 960;
    ViewRect view_{0, 0, 540, 960};
    std::vector<Finger> fingers_;
    bool mouseButton_ = false;   // the primary button is held (pressed inside the view)
    bool mouseFinger_ = false;   // ... and it holds finger 0
};

}  // namespace engine
