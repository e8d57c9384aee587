/*
 * Hands out shader programs by name, building each on its first request from the sources that
 * ShaderName's paths lead to. The map owns the programs; callers get raw pointers that hold until
 * Release.
 */
#include "engine/render/gl/ShaderCache.h"

#include "engine/data/Log.h"
#include "engine/render/ShaderName.h"
#include "engine/scene/SceneLoader.h"

namespace engine {

ShaderProgram* ShaderCache::Get(std::string_view name) {
    if (auto it = programs_.find(name); it != programs_.end()) return it->second.get();
    auto program = std::make_unique<ShaderProgram>();
    const std::string problem = ShaderName::Problem(name);
    std::string error;
    if (!problem.empty()) {
        error = problem;
    } else {
        std::string vertex;
        std::string fragment;
        const std::string vertexPath = ShaderName::VertexPath(name);
        // The standard vertex source is read only when the shader's own cannot be, so a shader may
        // consist of a fragment file alone.
        if (!SceneLoader::ReadFile(vertexPath, vertex) &&
            !SceneLoader::ReadFile(ShaderName::VertexPath(ShaderName::kDefault), vertex)) {
            error = "cannot read " + vertexPath + " nor the standard " + ShaderName::kDefault + ".vert";
        } else if (!SceneLoader::ReadFile(ShaderName::FragmentPath(name), fragment)) {
            error = "cannot read " + ShaderName::FragmentPath(name);
        } else {
            program->Build(vertex, fragment, error);
        }
    }
    if (!program->Id()) {
        Log::Error("render: shader \"" + std::string(name) + "\" cannot be used: " + error);
        program.reset();
    }
    ShaderProgram* raw = program.get();
    // A failure is stored as a null entry, so the next Get finds it at once, with no reading or
    // logging, until Release empties the map.
    programs_.emplace(std::string(name), std::move(program));
    return raw;
}

void ShaderCache::Release() {
    for (auto& [name, p] : programs_) {
        if (p) p->Release();
    }
    programs_.clear();
}

}  // namespace engine
