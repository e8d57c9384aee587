#pragma once
#include "engine/core/Registry.h"
#include "engine/render/PostProcessEffectSettings.h"

namespace Kestro::Shaders {

/// Settings of the sine wave: rows of the picture shifted sideways along a sine that moves
/// with game time (a heat shimmer, a dream). Menu name "Custom/SineWave", after the rest of the stack.
class SineWave : public engine::PostProcessEffectSettings {
public:
    /// Shift in hundredths of the view's width (0: the picture unchanged).
    engine::FloatParameter Amplitude{1.0f};
    engine::FloatParameter Frequency{1.0f};
    engine::FloatParameter Speed{1.0f, engine::ParameterHint::Tooltip("Velocidad")};

    static void Describe(engine::TypeBuilder<SineWave>& b);
};

}  // namespace Kestro::Shaders
