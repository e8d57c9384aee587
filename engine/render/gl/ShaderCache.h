#pragma once
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/render/gl/ShaderProgram.h"

namespace engine {

/// Shader programs by name, built once from assets/shaders/<name>.frag and
/// <name>.vert (or the standard Sprite.vert). A shader that fails is logged once
/// with the driver's message and never tried again.
class ShaderCache {
public:
    /// The program, or nullptr when it is missing or does not build.
    ShaderProgram* Get(std::string_view name);
    /// Deletes every program (the context is current).
    void Release();

private:
    std::map<std::string, std::unique_ptr<ShaderProgram>, std::less<>> programs_;
};

}  // namespace engine
