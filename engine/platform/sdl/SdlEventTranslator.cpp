/*
 * Turns SDL events into calls on Input and into flags in a WindowRequests. Translate picks a
 * handler by event type; the mouse and touch handlers convert the position to game-view pixels,
 * then update the mouse flags or fingers_, which ties SDL's finger to the small id Input sees.
 * SetWindowSize must run after a change of window size and before the next position is converted,
 * since the conversions use the sizes and the view it stores.
 */
#include "engine/platform/sdl/SdlEventTranslator.h"

#include <SDL.h>

#include <algorithm>

#include "engine/input/Input.h"

namespace engine {

namespace {

// What the window's own events ask of the platform.
void TranslateWindowEvent(const SDL_WindowEvent& window, WindowRequests& requests) {
    switch (window.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
        // Minimising counts as losing focus. If both events come, the second changes nothing:
        // SdlPlatform::LoseFocus returns early while it is already paused.
        case SDL_WINDOWEVENT_MINIMIZED:
            requests.focusLost = true;
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            requests.focusGained = true;
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED:
            requests.resized = true;
            break;
        case SDL_WINDOWEVENT_CLOSE:
            requests.quit = true;
            break;
        default:
            break;
    }
}

// A key goes down by its SDL name (repeats are not new presses); a few keys also ask
// things of the platform.
void TranslateKeyDown(const SDL_KeyboardEvent& key, WindowRequests& requests) {
    if (key.repeat != 0) return;
    const char* name = SDL_GetKeyName(key.keysym.sym);
    // SDL returns an empty name for a key it cannot name; such a press is not passed on.
    if (name && *name) Input::KeyPress(name);
    const SDL_Keycode k = key.keysym.sym;
    // F11 and M have also gone to Input as ordinary keys above.
    if (k == SDLK_F11) requests.toggleFullscreen = true;
    if (k == SDLK_m) requests.toggleMute = true;
}

void TranslateKeyUp(const SDL_KeyboardEvent& key) {
    const char* name = SDL_GetKeyName(key.keysym.sym);
    if (name && *name) Input::KeyRelease(name);
}

}  // namespace

// Sizes are held to at least 1, so FromWindowPoint never divides by zero, even with the 0 x 0 a
// closed GlWindow reports.
void SdlEventTranslator::SetWindowSize(int pointsWidth, int pointsHeight, int pixelsWidth, int pixelsHeight) {
    pointsWidth_ = std::max(1, pointsWidth);
    pointsHeight_ = std::max(1, pointsHeight);
    pixelsWidth_ = std::max(1, pixelsWidth);
    pixelsHeight_ = std::max(1, pixelsHeight);
    view_ = GameView::Letterbox(pixelsWidth_, pixelsHeight_);
}

// Scales points to pixels, then flips y and takes off the view's offset. With 540 x 960 points,
// 1080 x 1920 pixels and a view at 0, 0, the point (270, 240) becomes pixel (540, 480) and returns
// (540, 1440).
Vec2 SdlEventTranslator::FromWindowPoint(float x, float y) const {
    const float px = x * static_cast<float>(pixelsWidth_) / static_cast<float>(pointsWidth_);
    const float py = y * static_cast<float>(pixelsHeight_) / static_cast<float>(pointsHeight_);
    return {px - static_cast<float>(view_.x), static_cast<float>(pixelsHeight_) - py - static_cast<float>(view_.y)};
}

Vec2 SdlEventTranslator::FromNormalized(float x, float y) const {
    const float px = x * static_cast<float>(pixelsWidth_);
    const float py = y * static_cast<float>(pixelsHeight_);
    return {px - static_cast<float>(view_.x), static_cast<float>(pixelsHeight_) - py - static_cast<float>(view_.y)};
}

// The far edges are outside: in a view 540 wide, x = 0 is in and x = 540 is not. Points on the
// left or bottom bar come out negative.
bool SdlEventTranslator::InView(Vec2 p) const {
    return p.x >= 0.0f && p.y >= 0.0f && p.x < static_cast<float>(view_.width) && p.y < static_cast<float>(view_.height);
}

// Both ids must match, as finger ids may repeat across touch devices. The pointer leads into
// fingers_, so it holds only until the vector is next changed.
SdlEventTranslator::Finger* SdlEventTranslator::FindFinger(int64_t device, int64_t sdlId) {
    for (Finger& f : fingers_) {
        if (f.sdlId == sdlId && f.device == device) return &f;
    }
    return nullptr;
}

// Ends because each finger takes up only one id: with 0 and 2 in use it returns 1. While the mouse
// holds finger 0, the first touch gets 1.
int SdlEventTranslator::FreeFingerId() const {
    for (int id = 0;; ++id) {
        if (mouseFinger_ && id == kMouseFinger) continue;
        const bool used = std::any_of(fingers_.begin(), fingers_.end(), [id](const Finger& f) { return f.id == id; });
        if (!used) return id;
    }
}

// Forgets each press once it is cancelled, so a finger's later motion or release finds no entry
// and is dropped, and a second call does nothing.
void SdlEventTranslator::CancelAll() {
    for (const Finger& f : fingers_) Input::FingerCancel(f.id);
    fingers_.clear();
    if (mouseFinger_) Input::FingerCancel(kMouseFinger);
    if (mouseButton_) Input::MouseRelease();
    mouseFinger_ = false;
    mouseButton_ = false;
}

void SdlEventTranslator::Translate(const SDL_Event& e, WindowRequests& requests) {
    switch (e.type) {
        case SDL_QUIT:
            requests.quit = true;
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            requests.focusLost = true;
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            requests.focusGained = true;
            break;
        case SDL_WINDOWEVENT:
            TranslateWindowEvent(e.window, requests);
            break;

        case SDL_KEYDOWN:
            TranslateKeyDown(e.key, requests);
            break;
        case SDL_KEYUP:
            TranslateKeyUp(e.key);
            break;

        case SDL_MOUSEMOTION:
            OnMouseMotion(e);
            break;
        case SDL_MOUSEBUTTONDOWN:
            OnMouseButtonDown(e);
            break;
        case SDL_MOUSEBUTTONUP:
            OnMouseButtonUp(e);
            break;

        case SDL_FINGERDOWN:
            OnFingerDown(e);
            break;
        case SDL_FINGERMOTION:
            OnFingerMotion(e);
            break;
        case SDL_FINGERUP:
            OnFingerUp(e);
            break;
        default:
            break;
    }
}

void SdlEventTranslator::OnMouseMotion(const SDL_Event& e) {
    if (e.motion.which == SDL_TOUCH_MOUSEID) return;  // made by SDL from a touch
    const Vec2 p = FromWindowPoint(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
    Input::MouseMove(p);
    // No InView test here: a drag that began in the view goes on over the bars.
    if (mouseFinger_) Input::FingerMove(kMouseFinger, p);
}

void SdlEventTranslator::OnMouseButtonDown(const SDL_Event& e) {
    if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || mouseButton_) return;
    const Vec2 p = FromWindowPoint(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
    Input::MouseMove(p);
    // Leaves before mouseButton_ is set, so the release of a press on a bar only moves the mouse.
    if (!InView(p)) return;
    mouseButton_ = true;
    Input::MousePress();
    // The mouse is a finger only while no real finger is down.
    if (fingers_.empty()) {
        mouseFinger_ = true;
        Input::FingerDown(kMouseFinger, p);
    }
}

void SdlEventTranslator::OnMouseButtonUp(const SDL_Event& e) {
    if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return;
    const Vec2 p = FromWindowPoint(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
    Input::MouseMove(p);
    // The flags record what the press began: one made while a touch was down gets a MouseRelease
    // but no FingerUp.
    if (mouseFinger_) Input::FingerUp(kMouseFinger, p);
    if (mouseButton_) Input::MouseRelease();
    mouseFinger_ = false;
    mouseButton_ = false;
}

void SdlEventTranslator::OnFingerDown(const SDL_Event& e) {
    if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return;  // made by SDL from the mouse
    if (FindFinger(e.tfinger.touchId, e.tfinger.fingerId)) return;
    const Vec2 p = FromNormalized(e.tfinger.x, e.tfinger.y);
    // A touch that starts on a bar gets no entry, so its motion and release are ignored too.
    if (!InView(p)) return;
    const int id = FreeFingerId();
    fingers_.push_back({e.tfinger.fingerId, e.tfinger.touchId, id});
    Input::FingerDown(id, p);
}

void SdlEventTranslator::OnFingerMotion(const SDL_Event& e) {
    if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return;
    if (const Finger* f = FindFinger(e.tfinger.touchId, e.tfinger.fingerId)) {
        Input::FingerMove(f->id, FromNormalized(e.tfinger.x, e.tfinger.y));
    }
}

void SdlEventTranslator::OnFingerUp(const SDL_Event& e) {
    if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return;
    Finger* f = FindFinger(e.tfinger.touchId, e.tfinger.fingerId);
    if (!f) return;
    // Must come before the erase, which leaves f no longer pointing at this finger. Erasing also
    // frees the id for the next touch.
    Input::FingerUp(f->id, FromNormalized(e.tfinger.x, e.tfinger.y));
    fingers_.erase(fingers_.begin() + (f - fingers_.data()));
}

}  // namespace engine
