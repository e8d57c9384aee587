#pragma once
#include <string>

#include "engine/core/FieldCodec.h"
#include "engine/render/SpriteName.h"

namespace engine {

/// What an editor shows beside an effect's parameter: a tooltip and, when `ranged`, the
/// values it offers. Scene data giving a value outside the range is refused when it loads.
struct ParameterHint {
    const char* tooltip = "";
    bool ranged = false;
    float min = 0.0f;
    float max = 0.0f;

    static ParameterHint Tooltip(const char* text) { return {text, false, 0.0f, 0.0f}; }
    static ParameterHint Range(float lo, float hi, const char* text = "") { return {text, true, lo, hi}; }
};

/// A float parameter of a post-processing effect: an override flag and a value. The value
/// is the settings' default until scene data overrides it:
/// `"Amplitude": {"overrideState": true, "value": 2}` (without the flag the value is not read).
struct FloatParameter {
    bool overrideState = false;
    float value = 0.0f;
    ParameterHint hint;

    FloatParameter() = default;
    explicit FloatParameter(float v, ParameterHint h = {}) : value(v), hint(h) {}
    operator float() const { return value; }  // NOLINT: reads as its value, as in the shaders' table
};

/// A texture parameter: an override flag and a sprite (none by default; the shader then
/// samples the 1x1 transparent texture). `"Mask": {"overrideState": true, "value": "Valvebash/windMask"}`.
struct TextureParameter {
    bool overrideState = false;
    SpriteName value;
    ParameterHint hint;
    /// False for a picture the effect reads itself and never draws as a texture (the masked
    /// wind's mask): scene data naming it still has it checked, but not decoded ahead for upload.
    bool uploaded = true;

    TextureParameter() = default;
    explicit TextureParameter(ParameterHint h, bool isUploaded = true) : hint(h), uploaded(isUploaded) {}
    bool HasTexture() const { return !value.Empty(); }
};

template <>
struct FieldCodec<FloatParameter> {
    static const char* TypeName() { return "float parameter"; }
    static bool Read(const Value& v, FloatParameter& out, LoadContext& ctx, std::string& err);
};

template <>
struct FieldCodec<TextureParameter> {
    static const char* TypeName() { return "texture parameter"; }
    static bool Read(const Value& v, TextureParameter& out, LoadContext& ctx, std::string& err);
};

}  // namespace engine
