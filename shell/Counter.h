#pragma once
#include <string>

#include "engine/animation/Animation.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Registry.h"
#include "engine/events/Delegate.h"
#include "engine/events/Event.h"
#include "engine/ui/Text.h"

namespace Tarvelo::Common {

/// The start countdown of a minigame: an animation on its own object, started by the manager's
/// trigger "start", writes the numbers into the label through SetTextCounter and, at its end,
/// calls CounterEnded, which raises OnCounterEnded (the manager starts play on it).
class Counter : public engine::Component {
public:
    /// A callback without arguments (the countdown's end).
    using EndCounter = engine::Delegate<void()>;
    /// Raised when the countdown ends.
    static engine::Event<> OnCounterEnded;

    /// The label showing the countdown's current text.
    engine::Ref<engine::Text> textCounter;

    /// The animation controller on its own object (found at creation); set its trigger "start".
    engine::Animation* Anim() const { return anim.get(); }
    /// Called by the countdown animation: the label's text becomes `_t`.
    void SetTextCounter(const std::string& _t);
    /// Called by the countdown animation at its end: raises OnCounterEnded.
    void CounterEnded();

    static void Describe(engine::TypeBuilder<Counter>& b);

protected:
    void OnCreate() override;

private:
    static void Check(const Counter& c, engine::ValidationReport& report);
    void SetTextCounterOperation(std::string t) { SetTextCounter(t); }
    engine::Ref<engine::Animation> anim;
};

}  // namespace Tarvelo::Common
