#pragma once
#include "engine/core/Registry.h"
#include "engine/render/PostProcessEffectSettings.h"

namespace Kestro::Shaders {

/// Settings of the under-water wobble: the picture displaced by a moving noise.
/// Menu name "Custom/UnderWaterEffect", after the rest of the stack.
class UnderWaterEffect : public engine::PostProcessEffectSettings {
public:
    /// How strongly the noise pushes (a factor on the offset).
    engine::FloatParameter NoiseScale{1.0f};
    /// How fine the noise is over the view.
    engine::FloatParameter NoiseFrecuency{1.0f};
    /// How fast the noise moves with game time.
    engine::FloatParameter NoiseSpeed{1.0f};
    /// Largest displacement in thousandths of the view (0: the picture unchanged).
    engine::FloatParameter PixelOffset{0.5f};

    static void Describe(engine::TypeBuilder<UnderWaterEffect>& b);
};

}  // namespace Kestro::Shaders
