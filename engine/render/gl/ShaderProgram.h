#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// A linked GLSL ES 3.00 program with the locations of the uniforms the renderer sets.
/// Vertex inputs: a_position (vec2), a_uv (vec2), a_color (vec4).
class ShaderProgram {
public:
    ShaderProgram() = default;
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    /// Compiles and links; false with the driver's message.
    bool Build(const std::string& vertexSource, const std::string& fragmentSource, std::string& error);
    void Release();
    unsigned Id() const { return program_; }

    struct Standard {
        int matrix = -1;
        int mainTex = -1;
        int mainTexST = -1;
        int mainTexTexelSize = -1;
        int color = -1;
        int time = -1;
        int screenParams = -1;
    };
    struct NamedFloat {
        std::string name;
        int location = -1;
    };
    struct NamedSampler {
        std::string name;
        int location = -1;
        int unit = 0;
    };
    const Standard& Uniforms() const { return standard_; }
    /// The float uniforms the shader declares besides the standard ones (material floats).
    const std::vector<NamedFloat>& Floats() const { return floats_; }
    /// The samplers besides _MainTex (material textures), each on its own texture unit.
    const std::vector<NamedSampler>& Samplers() const { return samplers_; }

private:
    unsigned program_ = 0;
    Standard standard_;
    std::vector<NamedFloat> floats_;
    std::vector<NamedSampler> samplers_;
};

}  // namespace engine
