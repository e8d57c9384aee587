/*
 * Turns a vertex and a fragment source into a linked GL program and keeps its binary on disk for
 * later runs. Build asks CachePath for a file and tries LoadBinary; if that gives nothing, it
 * compiles, links and calls SaveBinary. Both ways end in Linked, which looks up the uniforms and
 * hands out texture units. Trouble with the cache never fails a Build, only compiling or linking
 * does. A current GL context is needed throughout.
 */
#include "engine/render/gl/ShaderProgram.h"

#include <epoxy/gl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace engine {

namespace {

// The length GL reports includes the terminating null, so the buffer has room for it and the loop
// at the end strips it along with trailing newlines.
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

// Returns 0 with the reason in error, the shader object already deleted; otherwise the caller owns
// the shader.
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

// The hash so far is passed in, so several texts can be chained into one key. The cast keeps bytes
// above 127 from being sign-extended into the upper bits.
uint64_t Fnv1a(std::string_view text, uint64_t hash) {
    for (const char c : text) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ull;
    }
    return hash;
}

std::string GlString(GLenum name) {
    const auto* s = reinterpret_cast<const char*>(glGetString(name));
    return s ? s : "";
}

// Opens every cache file. Changing it makes LoadBinary turn away all files saved before, and Build
// then writes them anew.
constexpr char kMagic[4] = {'T', 'V', 'P', 'B'};

}  // namespace

// The first variable that applies wins; the last two count only when they are not empty. An empty
// result makes CachePath return no path, which turns off both loading and saving.
std::string ShaderProgram::CacheFolder() {
    if (const char* env = std::getenv("TARVELO_SHADER_CACHE")) return env;  // empty: no cache
    if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg) return std::string(xdg) + "/tarvelo/shaders";
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.cache/tarvelo/shaders";
    return "";
}

std::string ShaderProgram::CachePath(const std::string& vertexSource, const std::string& fragmentSource) {
    const std::string folder = CacheFolder();
    if (folder.empty()) return "";
    GLint formats = 0;
    glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
    if (formats <= 0) return "";
    // The driver and its version are part of the key: another driver's binary is never offered.
    uint64_t hash = 14695981039346656037ull;
    for (const std::string& part : {GlString(GL_VENDOR), GlString(GL_RENDERER), GlString(GL_VERSION), vertexSource,
                                    fragmentSource}) {
        hash = Fnv1a(part, hash);
        // A zero byte closes each part, so that "ab" followed by "c" does not hash like "a"
        // followed by "bc". The length is given because a view made from the bare literal would be
        // empty.
        hash = Fnv1a(std::string_view("\0", 1), hash);
    }
    char name[32];
    std::snprintf(name, sizeof(name), "%016llx.bin", static_cast<unsigned long long>(hash));
    return folder + "/" + name;
}

bool ShaderProgram::LoadBinary(unsigned program, const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    const std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A file is 4 bytes of magic, 4 of binary format, then the driver's data from byte 8; one of 8
    // bytes or fewer holds no program.
    constexpr size_t kHeader = sizeof(kMagic) + sizeof(uint32_t);
    if (data.size() <= kHeader || data.compare(0, sizeof(kMagic), kMagic, sizeof(kMagic)) != 0) return false;
    uint32_t format = 0;
    std::copy_n(data.data() + sizeof(kMagic), sizeof(format), reinterpret_cast<char*>(&format));
    glProgramBinary(program, format, data.data() + kHeader, static_cast<GLsizei>(data.size() - kHeader));
    // The driver may still refuse a binary, which shows only in the link status. Build then
    // compiles from source and saves over the file.
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    return ok == GL_TRUE;
}

void ShaderProgram::SaveBinary(unsigned program, const std::string& path) {
    GLint length = 0;
    glGetProgramiv(program, GL_PROGRAM_BINARY_LENGTH, &length);
    if (length <= 0) return;
    std::string data(static_cast<size_t>(length), '\0');
    GLenum format = 0;
    GLsizei written = 0;
    glGetProgramBinary(program, length, &written, &format, data.data());
    if (written <= 0) return;
    data.resize(static_cast<size_t>(written));
    std::error_code ec;
    // The calls taking ec report failure without throwing. A folder that could not be made shows
    // up below as a stream that did not open.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    // Written aside and renamed: a run that reads the file meanwhile sees all of it or none.
    const std::string temporary = path + "." + std::to_string(getpid());
    {
        // The process id in the name keeps two runs saving the same program out of each other's
        // file. The block ends before the rename so that the stream is flushed and closed by then.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        const uint32_t f = format;
        out.write(kMagic, sizeof(kMagic));
        out.write(reinterpret_cast<const char*>(&f), sizeof(f));
        out.write(data.data(), static_cast<std::streamsize>(data.size()));
        if (!out) {
            out.close();
            std::filesystem::remove(temporary, ec);
            return;
        }
    }
    std::filesystem::rename(temporary, path, ec);
    if (ec) std::filesystem::remove(temporary, ec);
}

ShaderProgram::~ShaderProgram() { Release(); }

// Uniform locations belong to one program, so they are dropped with it. Build starts here, and a
// Build that fails leaves the object without a program.
void ShaderProgram::Release() {
    if (program_) glDeleteProgram(program_);
    program_ = 0;
    fromCache_ = false;
    floats_.clear();
    samplers_.clear();
    standard_ = Standard{};
}

bool ShaderProgram::Build(const std::string& vertexSource, const std::string& fragmentSource, std::string& error) {
    Release();
    // A program linked before on this driver is taken from its binary: no compiling at all,
    // which also spares the driver its table of built-in functions (some megabytes, kept for
    // the life of the context once anything is compiled).
    const std::string cached = CachePath(vertexSource, fragmentSource);
    if (!cached.empty()) {
        const GLuint p = glCreateProgram();
        if (LoadBinary(p, cached)) {
            fromCache_ = true;
            return Linked(p);
        }
        glDeleteProgram(p);
    }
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
    // The hint takes effect at linking, so it has to come before glLinkProgram.
    if (!cached.empty()) glProgramParameteri(p, GL_PROGRAM_BINARY_RETRIEVABLE_HINT, GL_TRUE);
    // Fixed locations, which also count only from the next link, let all programs share one vertex
    // layout. A saved binary carries them, but the cache key does not: if they change, kMagic must
    // change too, or old binaries keep loading with the old locations.
    glBindAttribLocation(p, 0, "a_position");
    glBindAttribLocation(p, 1, "a_uv");
    glBindAttribLocation(p, 2, "a_color");
    glLinkProgram(p);
    // The linked program no longer needs the shader objects; while attached they are only marked,
    // and go when the program does.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        error = "link: " + InfoLog(p, true);
        glDeleteProgram(p);
        return false;
    }
    if (!cached.empty()) SaveBinary(p, cached);
    return Linked(p);
}

// Runs after a binary load as well as after a link, since either leaves the uniforms at their
// initial values. The program stays in use afterwards.
bool ShaderProgram::Linked(unsigned p) {
    program_ = p;

    standard_.matrix = glGetUniformLocation(p, "u_matrix");
    standard_.mainTex = glGetUniformLocation(p, "_MainTex");
    standard_.mainTexST = glGetUniformLocation(p, "_MainTex_ST");
    standard_.mainTexTexelSize = glGetUniformLocation(p, "_MainTex_TexelSize");
    standard_.color = glGetUniformLocation(p, "_Color");
    standard_.time = glGetUniformLocation(p, "_Time");
    standard_.screenParams = glGetUniformLocation(p, "_ScreenParams");

    glUseProgram(p);
    // The location is -1 when the program has no active uniform of that name.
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
        // Only single floats and 2D samplers are recorded; vectors, matrices and float arrays are
        // passed over.
        if (type == GL_FLOAT && size == 1) {
            floats_.push_back({n, loc});
        } else if (type == GL_SAMPLER_2D && n != "_MainTex") {
            // Unit 0 belongs to _MainTex, so the first other sampler gets 1 and the second 2. The
            // unit is part of the program's state and needs setting only once.
            const int unit = 1 + static_cast<int>(samplers_.size());
            samplers_.push_back({n, loc, unit});
            glUniform1i(loc, unit);
        }
    }
    return true;
}

}  // namespace engine
