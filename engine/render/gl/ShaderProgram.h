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

    /// Compiles and links; false with the driver's message. A program this driver linked
    /// before from the same sources is loaded from its saved binary instead (see CacheFolder).
    bool Build(const std::string& vertexSource, const std::string& fragmentSource, std::string& error);
    void Release();
    unsigned Id() const { return program_; }
    /// True when the last Build took the saved binary.
    bool FromCache() const { return fromCache_; }

    /// Where linked programs' binaries are kept: $TARVELO_SHADER_CACHE (empty: none kept),
    /// else $XDG_CACHE_HOME/tarvelo/shaders, else ~/.cache/tarvelo/shaders. A file is named
    /// by a hash of the driver's name and version and both sources; one the driver refuses
    /// is compiled again and written anew.
    static std::string CacheFolder();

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
    /// The cache file for these sources on the current driver, or "" (no cache, no formats).
    static std::string CachePath(const std::string& vertexSource, const std::string& fragmentSource);
    static bool LoadBinary(unsigned program, const std::string& path);
    static void SaveBinary(unsigned program, const std::string& path);
    /// Takes a linked program and reads its uniforms.
    bool Linked(unsigned program);

    unsigned program_ = 0;
    bool fromCache_ = false;
    Standard standard_;
    std::vector<NamedFloat> floats_;
    std::vector<NamedSampler> samplers_;
};

}  // namespace engine
