/*
 * Shows the latest input events as text lines, newest first, for watching what the input hub
 * raises. Enabling subscribes one handler per event and disabling removes the same set, both
 * through Hook. A handler turns its argument into text and passes it to Add, which writes a line
 * into a ring of fixed buffers; Show then joins the visible lines and hands them to the label.
 */
#include "framework/input/InputEventDisplay.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>

#include "engine/time/Time.h"

namespace Kestro::Inputs {

ENGINE_REGISTER_COMPONENT(InputEventDisplay, "Kestro.Inputs.InputEventDisplay");

namespace {
using H = StandardInput;
// The position in this table is the template argument of Plain, so the order must match the
// subscriptions in Hook: index 11 is onRightSwipe there and here. Inserting a name in the middle
// shifts the names after it.
constexpr std::array<const char*, 15> kPlainNames = {
    "onTouch",     "onMovedTouch",      "onStationaryTouch", "onCanceledTouch",   "onRightTouch",
    "onLeftTouch", "onStartRightTouch", "onStartLeftTouch",  "onRightEndedTouch", "onLeftEndedTouch",
    "onEndedTouch", "onRightSwipe",     "onLeftSwipe",       "onUpSwipe",         "onDownSwipe"};

// Formats a position into its own buffer, without a heap string. The temporary made in a handler
// lives until the full call to Add ends, so passing its text pointer is valid; Add must copy it,
// not keep it. Text beyond 63 characters is cut.
struct Point {
    explicit Point(engine::Vec3 p) {
        std::snprintf(text, sizeof text, "(%.1f, %.1f, %.1f)", static_cast<double>(p.x), static_cast<double>(p.y),
                      static_cast<double>(p.z));
    }
    char text[64] = {};
};

// Rejects a line count the ring cannot hold; Show clamps the value again, since the field can also
// change after validation.
void CheckDisplay(const InputEventDisplay& d, engine::ValidationReport& r) {
    if (d.lineCount < 1 || d.lineCount > InputEventDisplay::kMaxLines) {
        r.Fail("lineCount", "must be 1 to " + std::to_string(InputEventDisplay::kMaxLines));
    }
}
}  // namespace

void InputEventDisplay::Describe(engine::TypeBuilder<InputEventDisplay>& b) {
    b.Field("label", &InputEventDisplay::label)
        .Required()
        .Field("lineCount", &InputEventDisplay::lineCount)
        .Validate(&CheckDisplay)
        .Operation("Clear", &InputEventDisplay::Clear);
}

// One template serves the events without data: the index is fixed at compile time, so each
// instance is a distinct method that can be bound without carrying its name along.
template <int I>
void InputEventDisplay::Plain() {
    Add(kPlainNames[I], "");
}
void InputEventDisplay::SpaceTouch(engine::Object* go) { Add("onSpaceTouch", go ? go->Name().c_str() : "(none)"); }
void InputEventDisplay::SpaceTouchPosition(engine::Vec3 p) { Add("onSpaceTouchPosition", Point(p).text); }
void InputEventDisplay::TwoDTouch(engine::Object* go) { Add("on2DTouch", go ? go->Name().c_str() : "(none)"); }
void InputEventDisplay::ScreenTouchPosition(engine::Vec3 p) { Add("onScreenTouchPosition", Point(p).text); }
void InputEventDisplay::ScreenMovedPosition(engine::Vec3 p) { Add("onScreenMovedPosition", Point(p).text); }

void InputEventDisplay::OnEnable() { Hook(true); }
void InputEventDisplay::OnDisable() { Hook(false); }

namespace {
// Unsubscribing passes a freshly bound delegate, not a stored one, so removal depends on it
// matching the earlier one by method and object.
template <typename E, typename D>
void Toggle(E& event, D handler, bool on) {
    if (on) event.Subscribe(handler);
    else event.Unsubscribe(handler);
}
}  // namespace

void InputEventDisplay::Hook(bool on) {
    using P = engine::Delegate<void()>;
    using O = engine::Delegate<void(engine::Object*)>;
    using V = engine::Delegate<void(engine::Vec3)>;
    // Subscribing and unsubscribing share this one list, so an event added here is also released
    // on disable and no delegate to this component stays behind.
    Toggle(H::onTouch, P::Bind<&InputEventDisplay::Plain<0>>(this), on);
    Toggle(H::onMovedTouch, P::Bind<&InputEventDisplay::Plain<1>>(this), on);
    Toggle(H::onStationaryTouch, P::Bind<&InputEventDisplay::Plain<2>>(this), on);
    Toggle(H::onCanceledTouch, P::Bind<&InputEventDisplay::Plain<3>>(this), on);
    Toggle(H::onRightTouch, P::Bind<&InputEventDisplay::Plain<4>>(this), on);
    Toggle(H::onLeftTouch, P::Bind<&InputEventDisplay::Plain<5>>(this), on);
    Toggle(H::onStartRightTouch, P::Bind<&InputEventDisplay::Plain<6>>(this), on);
    Toggle(H::onStartLeftTouch, P::Bind<&InputEventDisplay::Plain<7>>(this), on);
    Toggle(H::onRightEndedTouch, P::Bind<&InputEventDisplay::Plain<8>>(this), on);
    Toggle(H::onLeftEndedTouch, P::Bind<&InputEventDisplay::Plain<9>>(this), on);
    Toggle(H::onEndedTouch, P::Bind<&InputEventDisplay::Plain<10>>(this), on);
    Toggle(H::onRightSwipe, P::Bind<&InputEventDisplay::Plain<11>>(this), on);
    Toggle(H::onLeftSwipe, P::Bind<&InputEventDisplay::Plain<12>>(this), on);
    Toggle(H::onUpSwipe, P::Bind<&InputEventDisplay::Plain<13>>(this), on);
    Toggle(H::onDownSwipe, P::Bind<&InputEventDisplay::Plain<14>>(this), on);
    Toggle(H::onSpaceTouch, O::Bind<&InputEventDisplay::SpaceTouch>(this), on);
    Toggle(H::onSpaceTouchPosition, V::Bind<&InputEventDisplay::SpaceTouchPosition>(this), on);
    Toggle(H::on2DTouch, O::Bind<&InputEventDisplay::TwoDTouch>(this), on);
    Toggle(H::onScreenTouchPosition, V::Bind<&InputEventDisplay::ScreenTouchPosition>(this), on);
    Toggle(H::onScreenMovedPosition, V::Bind<&InputEventDisplay::ScreenMovedPosition>(this), on);
}

void InputEventDisplay::Add(const char* event, const char* detail) {
    // The head steps backwards so that the newest line sits at head_ and older ones follow. Adding
    // kMaxLines before subtracting avoids going below zero: with 8 lines, head_ 0 becomes 7, then
    // 6, and Show reads 6, 7. Once the ring is full, the oldest line is overwritten.
    head_ = (head_ + kMaxLines - 1) % kMaxLines;
    // The frame number comes first, so events of the same frame can be recognised. The separating
    // space appears only with a detail, and an overlong line is cut to the buffer.
    std::snprintf(lines_[head_].data(), lines_[head_].size(), "%lld %s%s%s",
                  static_cast<long long>(engine::Time::FrameCount()), event, detail[0] ? " " : "", detail);
    if (count_ < kMaxLines) ++count_;
    Show();
}

void InputEventDisplay::Clear() {
    // Only the count is reset; old lines stay in the buffers but are not shown, and head_ can
    // continue from where it is.
    count_ = 0;
    Show();
}

void InputEventDisplay::Show() {
    // Shows the smaller of the lines present and the lines wanted: 3 stored with lineCount 5 gives
    // 3, 9 stored gives 5.
    const size_t shown = std::min(count_, static_cast<size_t>(std::clamp(lineCount, 1, kMaxLines)));
    // Reserved once and reused, so rebuilding the text at each event need not allocate for shown_
    // again.
    if (shown_.capacity() < kMaxLines * 97) shown_.reserve(kMaxLines * 97);
    shown_.clear();
    for (size_t i = 0; i < shown; ++i) {
        if (i) shown_ += '\n';
        shown_ += lines_[(head_ + i) % kMaxLines].data();
    }
    // Without a label the lines are still collected, and appear at the next Show after one is set.
    if (engine::Text* text = label.get()) text->SetText(shown_);
}

}  // namespace Kestro::Inputs
