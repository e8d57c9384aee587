#pragma once
#include "engine/core/Registry.h"
#include "engine/render/PostProcessEffectSettings.h"

namespace Kestro::Shaders {

/// Settings of the masked wind: a picture of trees (`Image`, covering the view) swaying
/// sideways where the mask (`Mask`, its red channel) is light, drawn over the picture.
/// Menu name "Custom/MaskedWindEffect", after the rest of the stack.
class MaskedWindEffect : public engine::PostProcessEffectSettings {
public:
    /// Sway in hundredths of the view's width.
    engine::FloatParameter Amplitude{1.0f, engine::ParameterHint::Tooltip("Amplitud")};
    engine::FloatParameter Frequency{1.0f, engine::ParameterHint::Tooltip("Frecuencia")};
    engine::FloatParameter Speed{1.0f, engine::ParameterHint::Tooltip("Velocidad")};
    /// Read once from its picture by the renderer, never drawn: not decoded ahead for upload.
    engine::TextureParameter Mask{engine::ParameterHint::Tooltip("Máscara"), false};
    engine::TextureParameter Image{engine::ParameterHint::Tooltip("Árboles")};

    static void Describe(engine::TypeBuilder<MaskedWindEffect>& b);
};

}  // namespace Kestro::Shaders
