#pragma once
#include "engine/core/Registry.h"
#include "engine/render/PostProcessEffectSettings.h"

namespace Kestro::Shaders {

/// Settings of the light rays: soft shafts of light from above, added over the picture.
/// Menu name "Custom/LightRaysEffect", after the rest of the stack.
class LightRaysEffect : public engine::PostProcessEffectSettings {
public:
    /// How bright the shafts are (0: the picture unchanged).
    engine::FloatParameter Brightness{1.0f, engine::ParameterHint::Range(0.0f, 1.0f, "Brillo")};
    /// How fast the shafts drift, in cycles of the shader's time per game second.
    engine::FloatParameter Speed{1.0f, engine::ParameterHint::Tooltip("Velocidad")};

    static void Describe(engine::TypeBuilder<LightRaysEffect>& b);
};

}  // namespace Kestro::Shaders
