/*
 * Places an object on a sine around a stored centre, computed afresh from game time on each
 * update, so nothing accumulates and other moves of the object are overwritten.
 */
#include "framework/tools/Oscillator.h"

#include <cmath>

#include "engine/time/Time.h"

namespace Kestro::Utilities::Animation {

ENGINE_REGISTER_COMPONENT(Oscillator, "Kestro.Utilities.Animation.Oscillator");

void Oscillator::Describe(engine::TypeBuilder<Oscillator>& b) {
    b.Field("oscillationFactor", &Oscillator::oscillationFactor)
        .Field("speed", &Oscillator::speed)
        .Operation("Reset", &Oscillator::Reset);
}

void Oscillator::Reset() {
    startTime = static_cast<float>(engine::Time::GameTime());
    originalPosition = GetObject().Position();
}

// startTime stays 0 here, so until Reset the phase counts from game time 0 and the first offset
// need not be zero.
void Oscillator::OnFirstFrame() { originalPosition = GetObject().Position(); }

void Oscillator::OnUpdate() {
    const double phase = (engine::Time::GameTime() - static_cast<double>(startTime)) * static_cast<double>(speed);
    GetObject().SetPosition(originalPosition + oscillationFactor * static_cast<float>(std::sin(phase)));
}

}  // namespace Kestro::Utilities::Animation
