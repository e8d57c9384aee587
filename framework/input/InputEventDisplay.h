#pragma once
#include <array>
#include <cstddef>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Registry.h"
#include "engine/math/Vec3.h"
#include "engine/ui/Text.h"
#include "framework/input/StandardInput.h"

namespace Kestro::Inputs {

/// A debugging aid: while enabled it listens to all twenty events of the input hub and shows the
/// latest ones in a text label, one a line ("412 onRightSwipe", "98 onSpaceTouch Crate"), newest first.
class InputEventDisplay : public engine::Component {
public:
    /// The label that shows the events.
    engine::Ref<engine::Text> label;
    /// The most lines a label keeps.
    static constexpr int kMaxLines = 32;
    /// How many events the label keeps (1 to kMaxLines).
    int lineCount = 8;

    /// Forgets the events shown.
    void Clear();
    /// The events shown, newest first, one a line.
    const std::string& Shown() const { return shown_; }

    static void Describe(engine::TypeBuilder<InputEventDisplay>& b);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    template <int I>
    void Plain();
    void SpaceTouch(engine::Object* go);
    void SpaceTouchPosition(engine::Vec3 p);
    void TwoDTouch(engine::Object* go);
    void ScreenTouchPosition(engine::Vec3 p);
    void ScreenMovedPosition(engine::Vec3 p);
    void Hook(bool on);
    /// Adds a line; formatted into kept buffers, so a warm display allocates nothing.
    void Add(const char* event, const char* detail);
    void Show();

    std::array<std::array<char, 96>, kMaxLines> lines_{};  // a ring, newest at head_
    size_t head_ = 0;
    size_t count_ = 0;
    std::string shown_;
};

}  // namespace Kestro::Inputs
