/*
 * Turns shader names into source paths under shaders/ and says why a name is refused. Problem
 * checks the form of the name before it looks on disk, and it looks for the fragment file only.
 */
#include "engine/render/ShaderName.h"

#include <filesystem>

#include "engine/render/SpriteCatalog.h"
#include "engine/scene/SceneLoader.h"

namespace engine {

std::string ShaderName::FragmentPath(std::string_view name) {
    return SceneLoader::AssetPath("shaders/" + std::string(name) + ".frag");
}

std::string ShaderName::VertexPath(std::string_view name) {
    return SceneLoader::AssetPath("shaders/" + std::string(name) + ".vert");
}

std::string ShaderName::Problem(std::string_view name) {
    // Shader names follow the same path rules as sprite names.
    if (!SpriteCatalog::IsSafeName(name)) return "\"" + std::string(name) + "\" is not a shader name";
    // With an error code a failed lookup returns false instead of throwing, so it reads as a
    // missing shader.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(FragmentPath(name), ec)) {
        return "no shader \"" + std::string(name) + "\" (no shaders/" + std::string(name) + ".frag)";
    }
    return {};
}

}  // namespace engine
