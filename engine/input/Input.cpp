/*
 * Keeps fingers, one mouse button and keys in static lists that feeding calls change and readers
 * look at during the frame. BeginFrame opens a frame by ageing the touches and clearing the edges;
 * the frame's events come after it. touches_ is the full record and visible_ a copy without
 * captured fingers, so code that changes touches_ or captured_ has to call RefreshVisible
 * afterwards. Finger, mouse and key calls go to Note before they change anything, so a recorder
 * also sees those that turn out to have no effect.
 */
#include "engine/input/Input.h"

#include <algorithm>

namespace engine {

std::vector<Touch> Input::touches_;
std::vector<Touch> Input::deferredUps_;
std::vector<Touch> Input::visible_;
std::vector<int> Input::captured_;
Vec2 Input::mouse_{};
bool Input::mouseDown_ = false;
bool Input::mouseHeld_ = false;
bool Input::mouseUp_ = false;
std::vector<std::string> Input::keysDown_;
std::vector<std::string> Input::keysUp_;
std::vector<std::string> Input::keysHeld_;
int Input::width_ = 540;
int Input::height_ = 960;

namespace {
bool Has(const std::vector<std::string>& v, std::string_view k) {
    return std::find(v.begin(), v.end(), k) != v.end();
}
}  // namespace

bool Input::KeyDown(std::string_view key) { return Has(keysDown_, key); }
bool Input::KeyUp(std::string_view key) { return Has(keysUp_, key); }
bool Input::Key(std::string_view key) { return Has(keysHeld_, key); }

void Input::BeginFrame() {
    // A captured finger is released once it has lifted.
    captured_.erase(std::remove_if(captured_.begin(), captured_.end(),
                                   [](int id) {
                                       // Runs before ended touches are erased and deferred lifts
                                       // applied, so a finger whose lift was deferred still counts
                                       // as down here and stays captured through the frame that
                                       // shows its end.
                                       for (const Touch& t : touches_) {
                                           if (t.fingerId == id && t.phase != TouchPhase::Ended &&
                                               t.phase != TouchPhase::Canceled) {
                                               return false;
                                           }
                                       }
                                       // With no live touch, only id 0 can stay captured, and only
                                       // while the mouse button is held, because the button shares
                                       // that id.
                                       return !mouseHeld_ || id != 0;
                                   }),
                    captured_.end());
    touches_.erase(std::remove_if(touches_.begin(), touches_.end(),
                                  [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; }),
                   touches_.end());
    // Must come before the deferred lifts, or their Ended phase would be overwritten.
    for (Touch& t : touches_) t.phase = TouchPhase::Stationary;
    // A tap that goes down and up within frame 5 reads Began in frame 5, Ended in frame 6 and is
    // gone in frame 7.
    for (const Touch& up : deferredUps_) {
        for (Touch& t : touches_) {
            if (t.fingerId == up.fingerId) {
                t.position = up.position;
                t.phase = TouchPhase::Ended;
            }
        }
    }
    deferredUps_.clear();
    RefreshVisible();
    // Only the edges are cleared; mouseHeld_ and keysHeld_ last until a release or Reset.
    mouseDown_ = false;
    mouseUp_ = false;
    keysDown_.clear();
    keysUp_.clear();
}

// Ended and canceled touches are passed over, so an id used again in the frame of its lift gets a
// new entry. The pointer goes into touches_ and is no longer valid once that vector grows or
// erases.
Touch* Input::FindTouch(int fingerId) {
    for (Touch& t : touches_) {
        if (t.fingerId == fingerId && t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled) return &t;
    }
    return nullptr;
}

void Input::FingerDown(int fingerId, Vec2 position) {
    Note(InputEvent::Kind::FingerDown, fingerId, position);
    if (Touch* t = FindTouch(fingerId)) {
        t->position = position;
        RefreshVisible();
        return;
    }
    if (touches_.capacity() < 16) touches_.reserve(16);
    touches_.push_back({fingerId, position, TouchPhase::Began});
    RefreshVisible();
}

// Rebuilds the copy in the order of touches_. A reference from Touches() stays bound to the list
// but sees its elements replaced.
void Input::RefreshVisible() {
    if (visible_.capacity() < 16) visible_.reserve(16);
    visible_.clear();
    for (const Touch& t : touches_) {
        if (!IsCaptured(t.fingerId)) visible_.push_back(t);
    }
}

void Input::CaptureFinger(int fingerId) {
    if (IsCaptured(fingerId)) return;
    if (captured_.capacity() < 16) captured_.reserve(16);
    // The id is not checked against touches_; one without a live touch is dropped by the next
    // BeginFrame, apart from 0 with the mouse held.
    captured_.push_back(fingerId);
    RefreshVisible();
}

bool Input::PointerDown(Vec2& at) {
    for (const Touch& t : visible_) {
        if (t.phase == TouchPhase::Began) {
            at = t.position;
            return true;
        }
    }
    if (!MouseButtonDown()) return false;
    at = mouse_;
    return true;
}

bool Input::IsCaptured(int fingerId) {
    return std::find(captured_.begin(), captured_.end(), fingerId) != captured_.end();
}

void Input::FingerMove(int fingerId, Vec2 position) {
    Note(InputEvent::Kind::FingerMove, fingerId, position);
    Touch* t = FindTouch(fingerId);
    if (!t) return;
    if (t->position == position) return;
    t->position = position;
    // Began outlasts a move in the same frame, so PointerDown still finds the tap: down at (10,
    // 10) and moved to (12, 10) reads as Began at (12, 10).
    if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
    RefreshVisible();
}

void Input::FingerUp(int fingerId, Vec2 position) {
    Note(InputEvent::Kind::FingerUp, fingerId, position);
    Touch* t = FindTouch(fingerId);
    if (!t) return;
    // A touch that began this frame shows its began phase now and ends next frame.
    if (t->phase == TouchPhase::Began) {
        if (deferredUps_.capacity() < 16) deferredUps_.reserve(16);
        deferredUps_.push_back({fingerId, position, TouchPhase::Ended});
        return;
    }
    t->position = position;
    t->phase = TouchPhase::Ended;
    RefreshVisible();
}

void Input::FingerCancel(int fingerId) {
    Note(InputEvent::Kind::FingerCancel, fingerId, {});
    // Unlike a lift, a cancel shows at once, even for a touch that began this frame.
    if (Touch* t = FindTouch(fingerId)) t->phase = TouchPhase::Canceled;
    RefreshVisible();
}

void Input::MouseMove(Vec2 position) {
    Note(InputEvent::Kind::MouseMove, 0, position);
    mouse_ = position;
}
void Input::MousePress() {
    Note(InputEvent::Kind::MousePress, 0, {});
    mouseDown_ = true;
    mouseHeld_ = true;
}
void Input::MouseRelease() {
    Note(InputEvent::Kind::MouseRelease, 0, {});
    // A press and release in one frame leave both edges set while mouseHeld_ is already false, so
    // a quick click is not lost.
    mouseUp_ = true;
    mouseHeld_ = false;
}

void Input::KeyPress(std::string_view key) {
    Note(InputEvent::Kind::KeyPress, 0, {}, key);
    if (keysDown_.capacity() < 8) keysDown_.reserve(8);
    // Each list holds a key once, however often the press repeats within a frame.
    if (!Has(keysDown_, key)) keysDown_.emplace_back(key);
    if (!Has(keysHeld_, key)) keysHeld_.emplace_back(key);
}

void Input::KeyRelease(std::string_view key) {
    Note(InputEvent::Kind::KeyRelease, 0, {}, key);
    if (keysUp_.capacity() < 8) keysUp_.reserve(8);
    if (!Has(keysUp_, key)) keysUp_.emplace_back(key);
    keysHeld_.erase(std::remove(keysHeld_.begin(), keysHeld_.end(), key), keysHeld_.end());
}

void Input::SetScreenSize(int width, int height) {
    // Setting the same size again is not noted, so a caller may report the size repeatedly without
    // filling a recording.
    if (width != width_ || height != height_) {
        Note(InputEvent::Kind::ScreenSize, 0, {static_cast<float>(width), static_cast<float>(height)});
    }
    width_ = width;
    height_ = height;
}

// The screen size and the recorder survive a reset.
void Input::Reset() {
    // Room for every finger and key of a frame up front, so the first taps of a game allocate nothing.
    touches_.reserve(16);
    deferredUps_.reserve(16);
    visible_.reserve(16);
    captured_.reserve(16);
    keysDown_.reserve(16);
    keysUp_.reserve(16);
    keysHeld_.reserve(16);
    touches_.clear();
    deferredUps_.clear();
    visible_.clear();
    captured_.clear();
    mouse_ = {};
    mouseDown_ = mouseHeld_ = mouseUp_ = false;
    keysDown_.clear();
    keysUp_.clear();
    keysHeld_.clear();
}

}  // namespace engine
