#pragma once
#include "engine/core/Component.h"
#include "engine/core/Registry.h"
#include "engine/math/Vec3.h"

namespace Kestro::Utilities::Animation {

/// Moves its scene object each frame on a sine around a centre:
/// position = centre + sin((game time - start time) x speed) x oscillationFactor.
class Oscillator : public engine::Component {
public:
    /// Amplitude per axis, world units.
    engine::Vec3 oscillationFactor{};
    /// Angular speed, radians per second of game time.
    float speed = 1.0f;

    /// Restarts the phase at the current game time around the current position.
    void Reset();

    static void Describe(engine::TypeBuilder<Oscillator>& b);

protected:
    void OnFirstFrame() override;
    void OnUpdate() override;

private:
    float startTime = 0.0f;
    engine::Vec3 originalPosition{};
};

}  // namespace Kestro::Utilities::Animation
