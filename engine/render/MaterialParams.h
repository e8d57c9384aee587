#pragma once
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/FieldCodec.h"
#include "engine/render/SpriteName.h"

namespace engine {

/// A material's named float parameters by uniform name ("_Amplitude"). Scene data
/// writes an object: {"_Amplitude": 0.01, "_Speed": 1.5}.
struct MaterialFloats {
    std::vector<std::pair<std::string, float>> values;

    /// Sets a float (adds it the first time).
    void Set(std::string_view name, float value);
    /// The value, or `fallback` when it was never set.
    float Get(std::string_view name, float fallback = 0.0f) const;
    bool Has(std::string_view name) const;
};

/// A material's named textures by uniform name, as sprite names: {"_Mask": "Demo/white"}.
struct MaterialTextures {
    std::vector<std::pair<std::string, SpriteName>> values;

    /// Sets a texture; an empty sprite removes it (the shader then samples transparent black).
    void Set(std::string_view name, const SpriteName& sprite);
    /// The texture's sprite, or nullptr when none is set.
    const SpriteName* Get(std::string_view name) const;
};

template <>
struct FieldCodec<MaterialFloats> {
    static const char* TypeName() { return "named floats"; }
    static bool Read(const Value& v, MaterialFloats& out, LoadContext&, std::string& err);
};

template <>
struct FieldCodec<MaterialTextures> {
    static const char* TypeName() { return "named textures"; }
    static bool Read(const Value& v, MaterialTextures& out, LoadContext& ctx, std::string& err);
};

}  // namespace engine
