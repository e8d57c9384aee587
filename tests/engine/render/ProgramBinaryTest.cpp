// Shader programs kept as the driver's binaries: saved at the first link, loaded the next time,
// compiled again when the saved file is refused.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/render/gl/ShaderProgram.h"
#include "tests/engine/render/RenderFixture.h"

namespace render_tests {
namespace {

std::vector<std::filesystem::path> Files(const std::string& dir) {
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(dir, ec)) files.push_back(e.path());
    return files;
}

std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class ProgramBinary : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        const char* before = std::getenv("TARVELO_SHADER_CACHE");
        hadCache_ = before != nullptr;
        if (before) cacheBefore_ = before;
        setenv("TARVELO_SHADER_CACHE", "", 1);  // none while the scene's own programs are made
    }
    void UseCache() {
        cache_ = dir_ + "/programs";
        setenv("TARVELO_SHADER_CACHE", cache_.c_str(), 1);
    }
    void TearDown() override {
        if (hadCache_) {
            setenv("TARVELO_SHADER_CACHE", cacheBefore_.c_str(), 1);
        } else {
            unsetenv("TARVELO_SHADER_CACHE");
        }
        RenderTest::TearDown();
    }
    std::string cache_, cacheBefore_;
    bool hadCache_ = false;
};

TEST_F(ProgramBinary, ALinkedProgramIsLoadedFromItsBinaryNextTimeAndARefusedOneIsCompiledAgain) {
    ASSERT_TRUE(Load(R"({"name": "Main Camera", "position": [0, 0, -10], "components": [{"type": "Camera"}]})"));
    DRAW_OR_SKIP();  // the context is current from here on
    UseCache();
    const std::string vertex = Read(previous_ + "/shaders/Sprite.vert");
    ASSERT_FALSE(vertex.empty());
    const std::string fragment =
        "#version 300 es\nprecision mediump float;\nin vec2 v_uv;\nuniform sampler2D _MainTex;\n"
        "uniform sampler2D _Mask;\nuniform float _Gain;\nout vec4 o;\n"
        "void main() { o = texture(_MainTex, v_uv) * texture(_Mask, v_uv).a * _Gain; }\n";
    auto build = [&](const std::string& frag, engine::ShaderProgram& p) {
        std::string error;
        EXPECT_TRUE(p.Build(vertex, frag, error)) << error;
        ASSERT_EQ(p.Floats().size(), 1u);
        EXPECT_EQ(p.Floats()[0].name, "_Gain");
        ASSERT_EQ(p.Samplers().size(), 1u);
        EXPECT_EQ(p.Samplers()[0].name, "_Mask");
        EXPECT_GE(p.Uniforms().mainTex, 0);
    };

    engine::ShaderProgram first;
    build(fragment, first);
    if (Files(cache_).empty()) GTEST_SKIP() << "this driver offers no program binaries";
    EXPECT_FALSE(first.FromCache());
    ASSERT_EQ(Files(cache_).size(), 1u);
    const std::filesystem::path saved = Files(cache_)[0];

    engine::ShaderProgram again;
    build(fragment, again);
    EXPECT_TRUE(again.FromCache());

    // A file the driver refuses (another version's, a torn copy) is compiled and written anew.
    for (const std::string& bad : {std::string("TVPB\x01\x02\x03\x04garbage", 15), std::string("not a binary")}) {
        std::ofstream(saved, std::ios::binary | std::ios::trunc) << bad;
        engine::ShaderProgram refused;
        build(fragment, refused);
        EXPECT_FALSE(refused.FromCache());
        EXPECT_NE(Read(saved.string()), bad);
        engine::ShaderProgram after;
        build(fragment, after);
        EXPECT_TRUE(after.FromCache());
    }

    // Other sources are another file: the binary of one is never taken for another.
    engine::ShaderProgram other;
    std::string changed = fragment;
    changed.replace(changed.find("* _Gain"), 7, "+ _Gain");
    build(changed, other);
    EXPECT_FALSE(other.FromCache());
    EXPECT_EQ(Files(cache_).size(), 2u);
}

}  // namespace
}  // namespace render_tests
