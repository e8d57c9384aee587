#pragma once
#include <string>
#include <string_view>
#include <utility>

#include "engine/core/FieldCodec.h"

namespace engine {

/// A shader by name: shaders/<name>.frag (GLSL ES 3.00) in the asset folders, with an
/// optional <name>.vert (the standard one is used without it). Scene data naming a missing
/// shader is refused when it loads.
struct ShaderName {
    std::string name;

    ShaderName() = default;
    ShaderName(std::string n) : name(std::move(n)) {}  // NOLINT: a name reads as a shader
    ShaderName(const char* n) : name(n ? n : "") {}    // NOLINT
    bool Empty() const { return name.empty(); }
    bool operator==(const ShaderName&) const = default;

    /// The standard sprite shader, used when a material names none.
    static constexpr const char* kDefault = "Sprite";
    /// The source files of a shader.
    static std::string FragmentPath(std::string_view name);
    static std::string VertexPath(std::string_view name);
    /// Why a shader name is refused ("" when its fragment file exists).
    static std::string Problem(std::string_view name);
};

inline bool FieldIsUnset(const ShaderName& s) { return s.Empty(); }

template <>
struct FieldCodec<ShaderName> {
    static const char* TypeName() { return "shader"; }
    static bool Read(const Value& v, ShaderName& out, LoadContext&, std::string& err) {
        if (!v.IsString()) return (err = std::string("expected a shader name, found ") + v.KindName(), false);
        err = ShaderName::Problem(v.AsString());
        if (!err.empty()) return false;
        out = ShaderName(v.AsString());
        return true;
    }
};

}  // namespace engine
