#pragma once
#include <deque>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/Registry.h"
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
    /// How many events the label keeps (1 or more).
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
    void Add(const char* event, const std::string& detail);

    std::deque<std::string> lines_;
    std::string shown_;
};

}  // namespace Kestro::Inputs
