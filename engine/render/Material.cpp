/*
 * Builds, copies and edits materials, the sets of values a shader is drawn with. Sprite textures
 * are stored by name after a check that they exist, while CPU textures are stored beside them as
 * weak references, so the material itself does not keep their texels alive.
 */
#include "engine/render/Material.h"

#include "engine/data/Log.h"

namespace engine {

ENGINE_REGISTER_ASSET(Material, "Material");

void Material::Describe(TypeBuilder<Material>& b) {
    b.Field("shader", &Material::shader)
        .Field("color", &Material::color)
        .Field("mainTexture", &Material::mainTexture)
        .Field("mainTextureOffset", &Material::mainTextureOffset)
        .Field("mainTextureScale", &Material::mainTextureScale)
        .Field("floats", &Material::floats)
        .Field("textures", &Material::textures)
        .Field("blend", &Material::blend);
}

std::unique_ptr<Material> Material::ForShader(std::string_view shaderName, std::string& error) {
    error = ShaderName::Problem(shaderName);
    if (!error.empty()) return nullptr;
    auto m = std::make_unique<Material>();
    Registry::Attach(*m);
    m->shader = ShaderName(std::string(shaderName));
    m->SetAssetName(std::string(shaderName));
    return m;
}

// Copies member by member, so a new field must be added here too or copies fall back to its
// default. CPU textures stay shared with the original through the weak references.
std::unique_ptr<Material> Material::Clone() const {
    auto m = std::make_unique<Material>();
    Registry::Attach(*m);
    m->SetAssetName(AssetName() + " (Instance)");
    m->shader = shader;
    m->color = color;
    m->mainTexture = mainTexture;
    m->mainTextureOffset = mainTextureOffset;
    m->mainTextureScale = mainTextureScale;
    m->floats = floats;
    m->textures = textures;
    m->blend = blend;
    m->cpuTextures = cpuTextures;
    return m;
}

bool Material::SetTexture(std::string_view name, const SpriteName& sprite) {
    // An empty name skips the check because it means removal, which MaterialTextures::Set carries
    // out.
    if (!sprite.Empty()) {
        const std::string problem = SpriteCatalog::Problem(sprite.name);
        if (!problem.empty()) {
            Log::Error("material " + AssetName() + ": texture " + std::string(name) + ": " + problem);
            return false;
        }
    }
    textures.Set(name, sprite);
    return true;
}

void Material::SetCpuTexture(std::string_view name, const CpuTexture* texture) {
    for (auto it = cpuTextures.begin(); it != cpuTextures.end(); ++it) {
        if (it->first != name) continue;
        if (texture) {
            it->second = texture->Watch();
        } else {
            // The erase invalidates the iterator, so the loop must not go on after it.
            cpuTextures.erase(it);
        }
        return;
    }
    if (texture) cpuTextures.emplace_back(std::string(name), texture->Watch());
}

std::shared_ptr<const CpuTexture::State> Material::GetCpuTexture(std::string_view name) const {
    for (const auto& [n, t] : cpuTextures) {
        // An entry whose owner is gone stays in the list and locks to nullptr.
        if (n == name) return t.lock();
    }
    return nullptr;
}

// Any departure from offset (0,0) and scale (1,1) counts, even a scale of 0.5.
bool Material::Repeats() const {
    return mainTextureOffset.x != 0.0f || mainTextureOffset.y != 0.0f || mainTextureScale.x != 1.0f ||
           mainTextureScale.y != 1.0f;
}

}  // namespace engine
