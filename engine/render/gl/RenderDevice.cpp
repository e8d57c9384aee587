#include "engine/render/gl/RenderDevice.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cmath>

#include "engine/data/Log.h"

namespace engine {

namespace {
constexpr int kMaxQuads = 4096;  // per draw call: 16384 vertices fit 16-bit indices
}

Matrix4 Matrix4::Ortho(float left, float right, float bottom, float top) {
    Matrix4 r;
    const float w = right - left;
    const float h = top - bottom;
    r.m = {w != 0.0f ? 2.0f / w : 0.0f, 0, 0, 0, 0, h != 0.0f ? 2.0f / h : 0.0f, 0, 0, 0, 0, -1, 0,
           w != 0.0f ? -(right + left) / w : 0.0f, h != 0.0f ? -(top + bottom) / h : 0.0f, 0, 1};
    return r;
}

unsigned RenderDevice::nextGeneration_ = 1;

RenderDevice::~RenderDevice() { Release(); }

bool RenderDevice::Init(std::string& error) {
    Release();
    if (epoxy_gl_version() < 30 || epoxy_is_desktop_gl()) {
        error = "an OpenGL ES 3.0 context is needed";
        return false;
    }
    textures_.Init();
    std::string problem;
    defaultMaterial_ = Material::ForShader(ShaderName::kDefault, problem);
    if (!defaultMaterial_ || !shaders_.Get(ShaderName::kDefault)) {
        error = "the standard shader \"" + std::string(ShaderName::kDefault) + "\" cannot be used" +
                (problem.empty() ? "" : ": " + problem);
        Release();
        return false;
    }

    GLuint vao = 0;
    GLuint buffers[2] = {0, 0};
    glGenVertexArrays(1, &vao);
    glGenBuffers(2, buffers);
    vao_ = vao;
    vbo_ = buffers[0];
    ibo_ = buffers[1];
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    std::vector<uint16_t> indices(static_cast<size_t>(kMaxQuads) * 6);
    for (int q = 0; q < kMaxQuads; ++q) {
        const auto base = static_cast<uint16_t>(q * 4);
        const size_t i = static_cast<size_t>(q) * 6;
        indices[i + 0] = base;
        indices[i + 1] = static_cast<uint16_t>(base + 1);
        indices[i + 2] = static_cast<uint16_t>(base + 2);
        indices[i + 3] = static_cast<uint16_t>(base + 2);
        indices[i + 4] = static_cast<uint16_t>(base + 1);
        indices[i + 5] = static_cast<uint16_t>(base + 3);
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint16_t)), indices.data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<const void*>(offsetof(Vertex, x)));
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<const void*>(offsetof(Vertex, u)));
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, rgba)));
    glBindVertexArray(0);

    GLuint samplers[5] = {0, 0, 0, 0, 0};
    glGenSamplers(5, samplers);
    for (int i = 0; i < 4; ++i) {
        const bool mip = (i & 2) != 0;
        const bool repeat = (i & 1) != 0;
        const GLuint s = samplers[i];
        glSamplerParameteri(s, GL_TEXTURE_MIN_FILTER, mip ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR);
        glSamplerParameteri(s, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glSamplerParameteri(s, GL_TEXTURE_WRAP_S, repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE);
        glSamplerParameteri(s, GL_TEXTURE_WRAP_T, repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE);
        samplers_[static_cast<size_t>(i)] = s;
    }
    glSamplerParameteri(samplers[4], GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glSamplerParameteri(samplers[4], GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glSamplerParameteri(samplers[4], GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glSamplerParameteri(samplers[4], GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    samplers_[4] = samplers[4];
    std::string copyProblem;
    copyMaterial_ = Material::ForShader("Copy", copyProblem);  // without it, presenting blits
    for (size_t i = 0; i < solid_.size(); ++i) {
        std::string solidProblem;
        solid_[i] = Material::ForShader("Solid", solidProblem);  // without it, white is sampled
        if (solid_[i] && !shaders_.Get("Solid")) solid_[i].reset();
        if (solid_[i]) solid_[i]->blend = static_cast<BlendMode>(i);
    }
    vertices_.reserve(static_cast<size_t>(kMaxQuads) * 4);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    ready_ = true;
    generation_ = nextGeneration_++;
    return true;
}

void RenderDevice::Release() {
    // Only names that were made are deleted: without a context nothing here calls GL.
    for (auto& t : targets_) t.Release();
    for (auto& c : cpuTextures_) DropCpuCopy(c);
    cpuTextures_.clear();
    backdrop_.Release();
    textures_.Release();
    shaders_.Release();
    if (vao_) {
        const GLuint vao = vao_;
        glDeleteVertexArrays(1, &vao);
    }
    if (vbo_ || ibo_) {
        const GLuint b[2] = {vbo_, ibo_};
        glDeleteBuffers(2, b);
    }
    if (samplers_[0]) {
        GLuint s[5] = {samplers_[0], samplers_[1], samplers_[2], samplers_[3], samplers_[4]};
        glDeleteSamplers(5, s);
    }
    for (void*& f : fences_) {
        if (f) glDeleteSync(static_cast<GLsync>(f));
        f = nullptr;
    }
    copyMaterial_.reset();
    for (auto& m : solid_) m.reset();
    vao_ = vbo_ = ibo_ = 0;
    samplers_ = {};
    defaultMaterial_.reset();
    vertices_.clear();
    ready_ = false;
}

void RenderDevice::WaitForFrameSlot() {
    lastWait_ = 0.0;
    void*& older = fences_[static_cast<size_t>(frame_ & 1)];
    if (!older) return;
    const auto t0 = std::chrono::steady_clock::now();
    const auto sync = static_cast<GLsync>(older);
    // A second at a time; a GPU that has not finished in ten is given up on (and logged)
    // rather than waited for without end.
    constexpr GLuint64 kSecond = 1000000000ull;
    GLenum r = glClientWaitSync(sync, GL_SYNC_FLUSH_COMMANDS_BIT, kSecond);
    for (int i = 1; i < 10 && r == GL_TIMEOUT_EXPIRED; ++i) r = glClientWaitSync(sync, 0, kSecond);
    if (r == GL_TIMEOUT_EXPIRED || r == GL_WAIT_FAILED) Log::Error("render: the GPU has not finished a frame in 10 s");
    glDeleteSync(sync);
    older = nullptr;
    lastWait_ = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

void RenderDevice::EndFrame() {
    void*& slot = fences_[static_cast<size_t>(frame_ & 1)];
    if (slot) glDeleteSync(static_cast<GLsync>(slot));
    slot = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    ++frame_;
}

void RenderDevice::SetFrame(float gameTime, int viewWidth, int viewHeight) {
    for (size_t i = 0; i < cpuTextures_.size();) {
        if (cpuTextures_[i].owner.expired()) {
            DropCpuCopy(cpuTextures_[i]);
            if (i + 1 != cpuTextures_.size()) cpuTextures_[i] = std::move(cpuTextures_.back());
            cpuTextures_.pop_back();
        } else {
            ++i;
        }
    }
    time_ = gameTime;
    viewWidth_ = viewWidth > 0 ? viewWidth : 1;
    viewHeight_ = viewHeight > 0 ? viewHeight : 1;
    drawCalls_ = 0;
    quads_ = 0;
    textures_.BeginFrame();
}

void RenderDevice::Begin(const Matrix4& matrix) {
    Flush();
    matrix_ = matrix;
}

void RenderDevice::BindTexture(int unit, const Texture& t, bool repeat) {
    glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
    glBindTexture(GL_TEXTURE_2D, t.id);
    glBindSampler(static_cast<GLuint>(unit), samplers_[static_cast<size_t>((t.mipmapped ? 2 : 0) + (repeat ? 1 : 0))]);
}

void RenderDevice::DropCpuCopy(CpuCopy& copy) {
    for (Texture& t : copy.ring) {
        if (t.Valid()) Texture::Destroy(t);
    }
}

const Texture& RenderDevice::Uploaded(const CpuTexture& owner) { return Uploaded(owner.Watch().lock()); }

const Texture& RenderDevice::Uploaded(const std::shared_ptr<const CpuTexture::State>& state) {
    const CpuTexture::State& texture = *state;
    CpuCopy* copy = nullptr;
    for (CpuCopy& c : cpuTextures_) {
        // A key may be the address of an owner gone since: only a live one is the same.
        if (c.key == state.get() && !c.owner.expired()) copy = &c;
    }
    if (!copy) {
        cpuTextures_.emplace_back();
        copy = &cpuTextures_.back();
        copy->owner = state;
        copy->key = state.get();
    }
    if (copy->version == texture.version) return copy->ring[copy->current];
    copy->version = texture.version;
    // The next texture of the ring: the one the frame before drew with may still be read.
    copy->current = (copy->current + 1) % copy->ring.size();
    Texture& t = copy->ring[copy->current];
    const int w = texture.width;
    const int h = texture.height;
    const bool two = texture.channels == 2;
    const GLenum format = two ? GL_RG : GL_RED;
    glActiveTexture(GL_TEXTURE0);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (!t.Valid() || t.width != w || t.height != h || copy->channels[copy->current] != texture.channels) {
        copy->channels[copy->current] = texture.channels;
        if (t.Valid()) Texture::Destroy(t);
        GLuint id = 0;
        glGenTextures(1, &id);
        glBindTexture(GL_TEXTURE_2D, id);
        glTexImage2D(GL_TEXTURE_2D, 0, two ? GL_RG8 : GL_R8, w, h, 0, format, GL_UNSIGNED_BYTE, texture.texels.data());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        t = Texture{};
        t.id = id;
        t.width = w;
        t.height = h;
        t.opaque = true;
        Texture::Track(t);
    } else {
        glBindTexture(GL_TEXTURE_2D, t.id);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, w, h, format, GL_UNSIGNED_BYTE, texture.texels.data());
    }
    return t;
}

bool RenderDevice::Apply(const Material& material, const Texture& texture, bool blend, bool nearest) {
    ShaderProgram* program = shaders_.Get(material.shader.name);
    if (!program) program = shaders_.Get(ShaderName::kDefault);  // logged once by the cache
    if (!program) return false;
    glUseProgram(program->Id());
    const auto& u = program->Uniforms();
    if (u.matrix >= 0) glUniformMatrix4fv(u.matrix, 1, GL_FALSE, matrix_.m.data());
    if (u.color >= 0) glUniform4f(u.color, material.color.r, material.color.g, material.color.b, material.color.a);
    if (u.mainTexST >= 0) {
        glUniform4f(u.mainTexST, material.mainTextureScale.x, material.mainTextureScale.y, material.mainTextureOffset.x,
                    material.mainTextureOffset.y);
    }
    if (u.mainTexTexelSize >= 0) {
        const float w = static_cast<float>(texture.width > 0 ? texture.width : 1);
        const float h = static_cast<float>(texture.height > 0 ? texture.height : 1);
        glUniform4f(u.mainTexTexelSize, 1.0f / w, 1.0f / h, w, h);
    }
    if (u.time >= 0) glUniform4f(u.time, time_ / 20.0f, time_, time_ * 2.0f, time_ * 3.0f);
    if (u.screenParams >= 0) {
        const float w = static_cast<float>(viewWidth_);
        const float h = static_cast<float>(viewHeight_);
        glUniform4f(u.screenParams, w, h, 1.0f + 1.0f / w, 1.0f + 1.0f / h);
    }
    for (const auto& f : program->Floats()) glUniform1f(f.location, material.floats.Get(f.name, 0.0f));
    for (const auto& s : program->Samplers()) {
        if (const auto filled = material.GetCpuTexture(s.name)) {
            BindTexture(s.unit, Uploaded(filled), false);
            continue;
        }
        const SpriteName* sprite = material.textures.Get(s.name);
        const Texture& t = sprite ? textures_.Sprite(sprite->name) : textures_.Transparent();
        if (fullScreen_) {
            // A full-screen pass samples its textures across the whole view: the picture for
            // that scale (a view-sized 1x picture as it is, and shows the same texels as the 2x
            // one's first level would).
            const float w = static_cast<float>(std::max(1, t.width));
            const float h = static_cast<float>(std::max(1, t.height));
            const float scale = std::min(static_cast<float>(viewWidth_) / w, static_cast<float>(viewHeight_) / h);
            BindTexture(s.unit, textures_.Whole(ForScale(t, scale, false)), false);
            continue;
        }
        // A shader's own textures on a quad are sampled at scales unknown here: the 2x
        // picture with its levels, as every sprite was before the 1x set.
        BindTexture(s.unit,
                    textures_.Whole(t.sharperWhenLarger                 ? textures_.Sharpen(t, true)
                                    : t.mipsWhenSmaller && !t.mipmapped ? textures_.AddMipLevels(t)
                                                                        : t),
                    false);
    }
    BindTexture(0, texture, material.Repeats());
    if (nearest) glBindSampler(0, samplers_[4]);

    if (!blend || material.blend == BlendMode::Opaque) {
        glDisable(GL_BLEND);
    } else {
        glEnable(GL_BLEND);
        if (material.blend == BlendMode::Additive) {
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
        } else {
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        }
    }
    return true;
}

const Texture& RenderDevice::ForScale(const Texture& texture, float pixelsPerTexel, bool flushFirst) {
    // Below about 0.7 view pixels a texel sampling picks a smaller level; above about
    // 1.4 the 2x picture's texels would show. What is waiting to be drawn goes first (unless
    // it is being drawn now): its texture coordinates are those of the texels it has now.
    if (texture.sharperWhenLarger && pixelsPerTexel > TextureCache::kSharpenPixelsPerTexel) {
        if (flushFirst) Flush();
        return textures_.Sharpen(texture);
    }
    if (texture.sharperWhenLarger && pixelsPerTexel > TextureCache::kNoteLargerPixelsPerTexel) {
        textures_.NoteLarger(texture, pixelsPerTexel);
    }
    if (texture.mipsWhenSmaller && !texture.mipmapped && pixelsPerTexel < 0.75f) {
        if (flushFirst) Flush();
        return textures_.AddMipLevels(textures_.Whole(texture));
    }
    return texture;
}

float RenderDevice::PixelsPerTexel(const Texture& texture, const Vertex* quad) const {
    // View pixels along the quad's two edges against the texels they show, the smaller of the two
    // (what decides the level sampling picks).
    const auto& m = matrix_.m;
    const float hw = 0.5f * static_cast<float>(viewWidth_);
    const float hh = 0.5f * static_cast<float>(viewHeight_);
    auto squared = [&](const Vertex& a, const Vertex& b) {
        const float dx = b.x - a.x;
        const float dy = b.y - a.y;
        const float px = (m[0] * dx + m[4] * dy) * hw;
        const float py = (m[1] * dx + m[5] * dy) * hh;
        const float tu = (b.u - a.u) * static_cast<float>(texture.width);
        const float tv = (b.v - a.v) * static_cast<float>(texture.height);
        const float texels = tu * tu + tv * tv;
        return texels > 0.0f ? (px * px + py * py) / texels : 1.0f;
    };
    return std::sqrt(std::min(squared(quad[0], quad[1]), squared(quad[0], quad[2])));
}

void RenderDevice::AddQuad(const Texture& drawn, const Material& material, const Vertex* quad) {
    const bool mayChange = (drawn.mipsWhenSmaller && !drawn.mipmapped) || drawn.sharperWhenLarger;
    const Texture& chosen = mayChange ? ForScale(drawn, PixelsPerTexel(drawn, quad), true) : drawn;
    Vertex folded[4];
    const Color& mc = material.color;
    const bool tinted = mc.r != 1.0f || mc.g != 1.0f || mc.b != 1.0f || mc.a != 1.0f;
    if (tinted && material.shader.name == ShaderName::kDefault) {
        // The standard shader takes the material's colour in the vertices: a uniform
        // multiply per pixel costs software GL about a third of the pixel.
        for (int i = 0; i < 4; ++i) {
            const uint32_t c = quad[i].rgba;
            const Color v{static_cast<float>(c & 0xff) / 255.0f, static_cast<float>((c >> 8) & 0xff) / 255.0f,
                          static_cast<float>((c >> 16) & 0xff) / 255.0f, static_cast<float>(c >> 24) / 255.0f};
            folded[i] = quad[i];
            folded[i].rgba = Vertex::Pack({v.r * mc.r, v.g * mc.g, v.b * mc.b, v.a * mc.a});
        }
        quad = folded;
    }
    // An opaque picture drawn opaque needs no blending, the costliest part of a software pixel.
    bool blend = material.blend != BlendMode::Opaque;
    const bool opaqueTint = mc.a >= 1.0f && (quad[0].rgba >> 24) == 0xff && (quad[1].rgba >> 24) == 0xff &&
                            (quad[2].rgba >> 24) == 0xff && (quad[3].rgba >> 24) == 0xff;
    if (blend && material.blend == BlendMode::Alpha && chosen.opaque && opaqueTint) blend = false;
    // An opaque picture mostly of one colour along its rows (a backdrop): bands of vertex
    // colours, and only its details sampled from the texture (or its atlas) over them.
    if (!blend && chosen.plain && material.shader.name == ShaderName::kDefault && !material.Repeats() &&
        chosen.plain->Width() == chosen.width && chosen.plain->Height() == chosen.height &&
        (!chosen.mipmapped || PixelsPerTexel(chosen, quad) >= 1.0f)) {
        const auto& solid = solid_[static_cast<size_t>(material.blend)];
        if (solid && chosen.plain->Cut(quad, ViewBox(), bands_, details_, chosen.atlas)) {
            for (size_t i = 0; i + 4 <= bands_.size(); i += 4) Append(chosen, *solid, &bands_[i], false);
            for (size_t i = 0; i + 4 <= details_.size(); i += 4) Append(chosen, material, &details_[i], false);
            return;
        }
    }
    // Any other draw samples the whole picture.
    if (chosen.atlas) Flush();
    const Texture& texture = textures_.Whole(chosen);
    // Drawn texel for pixel (most of the interface), the standard shader samples the nearest
    // texel: the same pixels, at about half the cost of a software GL bilinear sample.
    const bool nearest = material.shader.name == ShaderName::kDefault && !material.Repeats() &&
                         TexelPerPixel(quad, matrix_.m.data(), viewWidth_, viewHeight_, texture.width, texture.height);
    // A blended picture with clear margins or an opaque interior: only what shows is drawn,
    // and its interior without blending. The standard shader multiplies by the texel's alpha,
    // so a clear texel leaves the target as it was and an opaque one (tint alpha 255) replaces it.
    if (blend && texture.coverage.measured && !texture.opaque && material.shader.name == ShaderName::kDefault &&
        !material.Repeats() && Trim(texture, quad, material.blend == BlendMode::Alpha && opaqueTint)) {
        // The pieces cover disjoint pixels: the current batch's blending goes first.
        for (int pass = 0; pass < 2; ++pass) {
            const bool opaque = (pass == 0) != pendingBlend_;
            for (int i = 0; i < pieces_.count; ++i) {
                if (pieces_.opaque[i] == opaque) Append(texture, material, pieces_.quads[i], !opaque, nearest);
            }
        }
        return;
    }
    // A plain white texture times the vertex colour is the vertex colour: no need to sample it.
    if (texture.white && material.shader.name == ShaderName::kDefault) {
        const auto& solid = solid_[static_cast<size_t>(material.blend)];
        if (solid) {
            Append(texture, *solid, quad, blend);
            return;
        }
    }
    Append(texture, material, quad, blend, nearest);
}

ClipBox RenderDevice::ViewBox() const {
    const auto& m = matrix_.m;
    // A rotated batch: every quad may show.
    if (m[1] != 0.0f || m[4] != 0.0f || m[0] == 0.0f || m[5] == 0.0f) return ClipBox{};
    // Clip space -1..1 across the view, and a view pixel more each side.
    const float mx = 1.0f + 2.0f / static_cast<float>(viewWidth_);
    const float my = 1.0f + 2.0f / static_cast<float>(viewHeight_);
    const float xa = (-mx - m[12]) / m[0];
    const float xb = (mx - m[12]) / m[0];
    const float ya = (-my - m[13]) / m[5];
    const float yb = (my - m[13]) / m[5];
    return {std::min(xa, xb), std::max(xa, xb), std::min(ya, yb), std::max(ya, yb)};
}

bool RenderDevice::Trim(const Texture& texture, const Vertex* quad, bool splitSolid) {
    const auto& m = matrix_.m;
    if (m[1] != 0.0f || m[4] != 0.0f) return false;  // a rotated batch
    QuadTrimInput in;
    in.quad = quad;
    in.splitSolid = splitSolid;
    in.pixelsPerUnitX = std::fabs(m[0]) * 0.5f * static_cast<float>(viewWidth_);
    in.pixelsPerUnitY = std::fabs(m[5]) * 0.5f * static_cast<float>(viewHeight_);
    const int w = texture.width;
    const int h = texture.height;
    in.visible = texture.coverage.VisibleAt(0, w, h);
    in.solid = texture.coverage.SolidAt(0, w, h);
    if (texture.mipmapped) {
        // The levels sampling may pick: lambda = -log2(view pixels per texel), the nearest level
        // above 0.5, with a margin for the driver's approximation. Whatever shows in any of them
        // is drawn; only what is opaque in all of them is drawn unblended.
        const float ratio = PixelsPerTexel(texture, quad);
        if (!(ratio > 0.0f)) return false;
        const float lambda = -std::log2(ratio);
        auto levelOf = [](float l) { return l <= 0.5f ? 0 : static_cast<int>(std::ceil(l + 0.5f)) - 1; };
        int top = 0;
        for (int size = std::max(w, h); size > 1; size /= 2) ++top;
        const int first = std::min(top, levelOf(lambda - 0.25f));
        const int last = std::min(top, levelOf(lambda + 0.25f));
        for (int level = first; level <= last; ++level) {
            const UvRect v = texture.coverage.VisibleAt(level, w, h);
            const UvRect s = texture.coverage.SolidAt(level, w, h);
            if (level == first) {
                in.visible = v;
                in.solid = s;
                continue;
            }
            if (!v.Empty()) {
                if (in.visible.Empty()) {
                    in.visible = v;
                } else {
                    in.visible = {std::min(in.visible.u0, v.u0), std::min(in.visible.v0, v.v0),
                                  std::max(in.visible.u1, v.u1), std::max(in.visible.v1, v.v1)};
                }
            }
            in.solid = {std::max(in.solid.u0, s.u0), std::max(in.solid.v0, s.v0), std::min(in.solid.u1, s.u1),
                        std::min(in.solid.v1, s.v1)};
            if (s.Empty()) in.solid = UvRect{};
        }
    }
    return TrimQuad(in, pieces_);
}

void RenderDevice::Append(const Texture& texture, const Material& material, const Vertex* quad, bool blend,
                          bool nearest) {
    if (!vertices_.empty() && (texture.id != pendingTexture_.id || &material != pendingMaterial_ ||
                               blend != pendingBlend_ || vertices_.size() >= static_cast<size_t>(kMaxQuads) * 4)) {
        Flush();
    }
    // A batch samples the nearest texel only when all its quads may: the bilinear filter draws
    // those the same, so a quad that may not joins the batch rather than starting another.
    pendingNearest_ = vertices_.empty() ? nearest : pendingNearest_ && nearest;
    pendingTexture_ = texture;
    pendingMaterial_ = &material;
    pendingBlend_ = blend;
    vertices_.insert(vertices_.end(), quad, quad + 4);
}

void RenderDevice::DrawQuads(const Vertex* vertices, size_t quads) {
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    // Fresh storage each draw: the driver need not wait for the previous one.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(quads * 4 * sizeof(Vertex)), vertices, GL_STREAM_DRAW);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(quads * 6), GL_UNSIGNED_SHORT, nullptr);
    ++drawCalls_;
}

void RenderDevice::Flush() {
    if (vertices_.empty() || !ready_) {
        vertices_.clear();
        return;
    }
    if (pendingMaterial_ && Apply(*pendingMaterial_, pendingTexture_, pendingBlend_, pendingNearest_)) {
        const size_t quads = vertices_.size() / 4;
        DrawQuads(vertices_.data(), quads);
        quads_ += static_cast<int>(quads);
    }
    vertices_.clear();
}

void RenderDevice::Blit(const Texture& source, const Material& material) { Blit(source, material, ViewRect{}, ViewRect{}); }

void RenderDevice::Copy(const RenderTarget& from, const RenderTarget& to) {
    Flush();
    glBindFramebuffer(GL_READ_FRAMEBUFFER, from.Framebuffer());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, to.Framebuffer());
    glBlitFramebuffer(0, 0, from.Width(), from.Height(), 0, 0, to.Width(), to.Height(), GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    to.Bind();
}

void RenderDevice::Blit(const Texture& source, const Material& material, const ViewRect& view, const ViewRect& keepOut) {
    Flush();
    const Matrix4 saved = matrix_;
    matrix_ = Matrix4::Ortho(0.0f, 1.0f, 0.0f, 1.0f);
    const uint32_t white = 0xffffffffu;
    const Vertex quad[4] = {{0, 0, 0, 0, white}, {1, 0, 1, 0, white}, {0, 1, 0, 1, white}, {1, 1, 1, 1, white}};
    fullScreen_ = true;
    if (Apply(material, source, false)) {
        if (keepOut.width <= 0 || keepOut.height <= 0) {
            DrawQuads(quad, 1);
        } else {
            const int hx0 = std::clamp(keepOut.x, 0, view.width);
            const int hy0 = std::clamp(keepOut.y, 0, view.height);
            const int hx1 = std::clamp(keepOut.x + keepOut.width, hx0, view.width);
            const int hy1 = std::clamp(keepOut.y + keepOut.height, hy0, view.height);
            // Below, above, left of and right of the box, in window pixels.
            const int bands[4][4] = {{0, 0, view.width, hy0},
                                     {0, hy1, view.width, view.height - hy1},
                                     {0, hy0, hx0, hy1 - hy0},
                                     {hx1, hy0, view.width - hx1, hy1 - hy0}};
            glEnable(GL_SCISSOR_TEST);
            for (const auto& b : bands) {
                if (b[2] <= 0 || b[3] <= 0) continue;
                glScissor(view.x + b[0], view.y + b[1], b[2], b[3]);
                DrawQuads(quad, 1);
            }
            glDisable(GL_SCISSOR_TEST);
        }
    }
    fullScreen_ = false;
    matrix_ = saved;
}

void RenderDevice::BeginWindow(const ViewRect& view, int windowWidth, int windowHeight, const Color* background) {
    Flush();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, windowWidth, windowHeight);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glViewport(view.x, view.y, view.width, view.height);
    if (background) {
        glEnable(GL_SCISSOR_TEST);
        glScissor(view.x, view.y, view.width, view.height);
        glClearColor(background->r, background->g, background->b, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        glDisable(GL_SCISSOR_TEST);
    }
}

void RenderDevice::Present(const Texture& image, int x, int y, int width, int height, int windowWidth,
                           int windowHeight) {
    Flush();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, windowWidth, windowHeight);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glViewport(x, y, width, height);
    if (copyMaterial_ && image.width == width && image.height == height) {
        // Pixel for pixel: a nearest-sampled quad, far cheaper in software GL than a blit.
        const Matrix4 saved = matrix_;
        matrix_ = Matrix4::Ortho(0.0f, 1.0f, 0.0f, 1.0f);
        const uint32_t white = 0xffffffffu;
        const Vertex quad[4] = {{0, 0, 0, 0, white}, {1, 0, 1, 0, white}, {0, 1, 0, 1, white}, {1, 1, 1, 1, white}};
        if (Apply(*copyMaterial_, image, false)) {
            glBindSampler(0, samplers_[4]);
            DrawQuads(quad, 1);
        }
        matrix_ = saved;
    } else {
        const RenderTarget* source = nullptr;
        for (const auto& t : targets_) {
            if (t.Color().id == image.id) source = &t;
        }
        if (source) {
            glBindFramebuffer(GL_READ_FRAMEBUFFER, source->Framebuffer());
            glBlitFramebuffer(0, 0, image.width, image.height, x, y, x + width, y + height, GL_COLOR_BUFFER_BIT,
                              GL_LINEAR);
            glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
        }
    }
}

}  // namespace engine
