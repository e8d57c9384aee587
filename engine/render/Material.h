#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/FieldCodec.h"
#include "engine/core/Registry.h"
#include "engine/math/Color.h"
#include "engine/math/Vec2.h"
#include "engine/render/CpuTexture.h"
#include "engine/render/MaterialParams.h"
#include "engine/render/ShaderName.h"
#include "engine/render/SpriteName.h"

namespace engine {

/// How a material's pixels combine with what is under them.
enum class BlendMode : uint8_t { Alpha, Additive, Opaque };

/// How something is drawn: a shader found by name, a colour, the main texture's offset
/// and scale, and named float and texture parameters that reach the shader as uniforms
/// of the same names. A material in scene data is a configuration asset
/// (assets/data/<name>.json, {"type": "Material", "shader": "Sprite", ...}) shared by
/// everything that names it; a renderer's own copy comes from Renderer::GetMaterial().
///
/// Uniforms every shader may declare: u_matrix (mat4), _MainTex (sampler2D), _MainTex_ST
/// (vec4: scale xy, offset zw), _MainTex_TexelSize (vec4: 1/w, 1/h, w, h), _Color (vec4),
/// _Time (vec4: t/20, t, 2t, 3t in game seconds), _ScreenParams (vec4: w, h, 1+1/w,
/// 1+1/h). Declared floats and samplers that the material does not set read 0 and
/// transparent black.
class Material : public Asset {
public:
    ShaderName shader{ShaderName::kDefault};
    Color color{};
    /// A texture for full-screen passes or shapes without a sprite (sprites bring their own).
    SpriteName mainTexture;
    Vec2 mainTextureOffset{0.0f, 0.0f};
    Vec2 mainTextureScale{1.0f, 1.0f};
    MaterialFloats floats;
    MaterialTextures textures;
    BlendMode blend = BlendMode::Alpha;
    /// Textures filled on the CPU by their owner (an effect's lookup table), by uniform name,
    /// held weakly; they win over `textures` of the same name while their owner lives. Not
    /// scene data.
    std::vector<std::pair<std::string, std::weak_ptr<const CpuTexture::State>>> cpuTextures;

    /// A material of that shader made in code; nullptr with the reason when the shader is missing.
    static std::unique_ptr<Material> ForShader(std::string_view shaderName, std::string& error);
    /// An independent copy (a renderer's own material).
    std::unique_ptr<Material> Clone() const;

    void SetFloat(std::string_view name, float value) { floats.Set(name, value); }
    float GetFloat(std::string_view name) const { return floats.Get(name); }
    bool HasFloat(std::string_view name) const { return floats.Has(name); }
    /// Sets a texture parameter by sprite name; an empty name removes it. False (and nothing
    /// changes) when the sprite does not exist; the reason is logged.
    bool SetTexture(std::string_view name, const SpriteName& sprite);
    const SpriteName* GetTexture(std::string_view name) const { return textures.Get(name); }
    /// Sets a texture filled on the CPU (nullptr removes it).
    void SetCpuTexture(std::string_view name, const CpuTexture* texture);
    /// The texels of the CPU-filled texture of that name, or nullptr (none, or its owner gone).
    std::shared_ptr<const CpuTexture::State> GetCpuTexture(std::string_view name) const;
    void SetColor(Color c) { color = c; }
    void SetTextureOffset(Vec2 offset) { mainTextureOffset = offset; }

    /// True when the main texture repeats (it is scrolled or tiled).
    bool Repeats() const;

    static void Describe(TypeBuilder<Material>& b);
};

}  // namespace engine

ENGINE_ENUM_NAMES(engine::BlendMode, "Alpha", "Additive", "Opaque");
