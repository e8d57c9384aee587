#include "engine/render/gl/ShaderProgram.h"

#include <epoxy/gl.h>

#include <array>

namespace engine {

namespace {

std::string InfoLog(GLuint object, bool program) {
    GLint length = 0;
    if (program) {
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    } else {
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    }
    std::string log(static_cast<size_t>(length > 0 ? length : 0), '\0');
    if (length > 0) {
        if (program) {
            glGetProgramInfoLog(object, length, nullptr, log.data());
        } else {
            glGetShaderInfoLog(object, length, nullptr, log.data());
        }
    }
    while (!log.empty() && (log.back() == '\0' || log.back() == '\n')) log.pop_back();
    return log;
}

GLuint Compile(GLenum kind, const std::string& source, std::string& error) {
    GLuint s = glCreateShader(kind);
    const char* text = source.c_str();
    glShaderSource(s, 1, &text, nullptr);
    glCompileShader(s);
    GLint ok = GL_FALSE;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        error = std::string(kind == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + InfoLog(s, false);
        glDeleteShader(s);
        return 0;
    }
    return s;
}

}  // namespace

ShaderProgram::~ShaderProgram() { Release(); }

void ShaderProgram::Release() {
    if (program_) glDeleteProgram(program_);
    program_ = 0;
    floats_.clear();
    samplers_.clear();
    standard_ = Standard{};
}

bool ShaderProgram::Build(const std::string& vertexSource, const std::string& fragmentSource, std::string& error) {
    Release();
    const GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource, error);
    if (!vs) return false;
    const GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentSource, error);
    if (!fs) {
        glDeleteShader(vs);
        return false;
    }
    const GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    glBindAttribLocation(p, 0, "a_position");
    glBindAttribLocation(p, 1, "a_uv");
    glBindAttribLocation(p, 2, "a_color");
    glLinkProgram(p);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        error = "link: " + InfoLog(p, true);
        glDeleteProgram(p);
        return false;
    }
    program_ = p;

    standard_.matrix = glGetUniformLocation(p, "u_matrix");
    standard_.mainTex = glGetUniformLocation(p, "_MainTex");
    standard_.mainTexST = glGetUniformLocation(p, "_MainTex_ST");
    standard_.mainTexTexelSize = glGetUniformLocation(p, "_MainTex_TexelSize");
    standard_.color = glGetUniformLocation(p, "_Color");
    standard_.time = glGetUniformLocation(p, "_Time");
    standard_.screenParams = glGetUniformLocation(p, "_ScreenParams");

    glUseProgram(p);
    if (standard_.mainTex >= 0) glUniform1i(standard_.mainTex, 0);
    GLint count = 0;
    glGetProgramiv(p, GL_ACTIVE_UNIFORMS, &count);
    std::array<char, 256> name{};
    for (GLint i = 0; i < count; ++i) {
        GLsizei length = 0;
        GLint size = 0;
        GLenum type = 0;
        glGetActiveUniform(p, static_cast<GLuint>(i), static_cast<GLsizei>(name.size()), &length, &size, &type, name.data());
        const std::string n(name.data(), static_cast<size_t>(length));
        if (n.rfind("u_", 0) == 0) continue;  // the renderer's own
        const GLint loc = glGetUniformLocation(p, n.c_str());
        if (type == GL_FLOAT && size == 1) {
            floats_.push_back({n, loc});
        } else if (type == GL_SAMPLER_2D && n != "_MainTex") {
            const int unit = 1 + static_cast<int>(samplers_.size());
            samplers_.push_back({n, loc, unit});
            glUniform1i(loc, unit);
        }
    }
    return true;
}

}  // namespace engine
