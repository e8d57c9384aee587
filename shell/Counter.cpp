/*
 * Relays the end of a countdown animation to its subscribers: the animation calls the registered
 * operations to write the label's text and, at its end, to raise the event. The event is static,
 * so subscribers need no particular counter.
 */
#include "shell/Counter.h"

#include "engine/data/Log.h"

namespace Tarvelo::Common {

ENGINE_REGISTER_COMPONENT(Counter, "Tarvelo.Common.Counter");

engine::Event<> Counter::OnCounterEnded;

void Counter::Describe(engine::TypeBuilder<Counter>& b) {
    b.Field("textCounter", &Counter::textCounter)
        .Required()
        .Operation("SetTextCounter", &Counter::SetTextCounterOperation)
        .Operation("CounterEnded", &Counter::CounterEnded)
        .Validate(&Counter::Check);
}

void Counter::Check(const Counter& c, engine::ValidationReport& report) {
    if (!c.GetObject().FindComponent<engine::Animation>()) report.Fail("", "needs an Animation on its object (the countdown)");
}

// The lookup happens once. Without an Animation `anim` stays unset and Anim() returns null, so
// test it before setting a trigger.
void Counter::OnCreate() {
    anim = FindComponent<engine::Animation>();
    if (!anim) engine::Log::Error("Counter on " + GetObject().Path() + ": no Animation; the countdown cannot start");
}

void Counter::SetTextCounter(const std::string& _t) {
    if (engine::Text* t = textCounter.get()) t->SetText(_t);
}

void Counter::CounterEnded() {
    if (OnCounterEnded.HasSubscribers()) OnCounterEnded.Raise();
}

}  // namespace Tarvelo::Common
