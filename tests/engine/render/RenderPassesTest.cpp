// What full-screen passes may rely on: a texture parameter left unset samples the 1x1
// transparent default (whatever was bound before), a pass draws with its material's values
// as they were when it was asked for, a pass whose shader does not build copies the picture,
// and _Time is game time, standing still at time scale 0.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Component.h"
#include "engine/core/Registry.h"
#include "engine/render/ImageEffect.h"
#include "engine/time/Time.h"
#include "tests/engine/render/RenderFixture.h"

namespace {

using engine::Color;
using render_tests::RenderTest;

/// Two passes through one material, its gain changed between them (as two cameras or two
/// effects sharing a material would).
class TwoPassesOneMaterial : public engine::Component, public engine::IImageEffect {
public:
    engine::Material* material = nullptr;
    void RenderImage(engine::ImageEffectContext& ctx) override {
        material->SetFloat("_Gain", 0.5f);
        ctx.Blit(*material);
        material->SetFloat("_Gain", 1.0f);
        ctx.Blit(*material);
    }
    static void Describe(engine::TypeBuilder<TwoPassesOneMaterial>& b) {
        b.Field("material", &TwoPassesOneMaterial::material).Required();
    }
};
ENGINE_REGISTER_COMPONENT(TwoPassesOneMaterial, "Test.TwoPassesOneMaterial");

class RenderPasses : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        // The game's shaders and a few of the test's own.
        const std::string shaders = dir_ + "/shaders";
        std::filesystem::remove(shaders);
        std::filesystem::create_directories(shaders + "/Test");
        for (const auto& e : std::filesystem::directory_iterator(previous_ + "/shaders")) {
            std::filesystem::create_symlink(e.path(), shaders + "/" + e.path().filename().string());
        }
        Shader("Gain", "uniform float _Gain;\nvoid main() { o = texture(_MainTex, v_uv) * vec4(vec3(_Gain), 1.0); }");
        // Over the picture: the unset texture, as it is (its colour where it is opaque).
        Shader("Over", "uniform sampler2D _Unset;\nvoid main() { vec4 u = texture(_Unset, v_uv);\n"
                       "  o = vec4(mix(texture(_MainTex, v_uv).rgb, u.rgb, u.a), 1.0); }");
        Shader("Clock", "uniform highp vec4 _Time;\nvoid main() { o = vec4(fract(_Time.y * 0.37), 0.0, 0.0, 1.0); }");
        Shader("Broken", "void main() { o = nope; }");
        engine::SceneLoader::ClearCaches();
    }
    void Shader(const std::string& name, const std::string& body) {
        std::ofstream(dir_ + "/shaders/Test/" + name + ".frag")
            << "#version 300 es\nprecision mediump float;\nin vec2 v_uv;\nuniform sampler2D _MainTex;\n"
               "out vec4 o;\n"
            << body << "\n";
    }
    bool LoadCamera(const std::string& components) {
        return Load(R"({"name": "Main Camera", "position": [0, 0, -10],
          "components": [{"type": "Camera", "backgroundColor": [0.8, 0.6, 0.4, 1]}, )" +
                    components + "]}");
    }
};

TEST_F(RenderPasses, EachPassDrawsWithTheValuesItWasAskedWith) {
    Asset("Gain", R"({"type": "Material", "shader": "Test/Gain"})");
    ASSERT_TRUE(LoadCamera(R"({"type": "Test.TwoPassesOneMaterial", "material": "Gain"})"));
    Frames(1);
    DRAW_OR_SKIP();
    const Color got = Pixel(270, 480);
    EXPECT_TRUE(Near(got, {0.4f, 0.3f, 0.2f})) << "half, then unchanged: " << Text(got);
}

TEST_F(RenderPasses, UnsetTexturesAndBrokenShadersLeaveThePictureAsItWas) {
    // A sprite drawn first leaves its texture bound on the units the passes use.
    Asset("Over", R"({"type": "Material", "shader": "Test/Over"})");
    // Its offset would move the picture if the pass fell back to a shader that reads it.
    Asset("Broken", R"({"type": "Material", "shader": "Test/Broken", "mainTextureOffset": [0.25, 0]})");
    const char* cases[] = {"Over", "Broken", "Broken\", \"Over"};
    engine::Log::ClearCaptured();
    for (const char* passes : cases) {
        SCOPED_TRACE(passes);
        ASSERT_TRUE(LoadCamera(std::string(R"({"type": "PostProcessStack", "passes": [")") + passes + R"("]}]},
          {"name": "Spark", "position": [0, 3, 0], "scale": [12.5, 12.5, 1],
           "components": [{"type": "Sprite", "sprite": "Demo/white", "color": [0, 1, 0, 1]})"));
        Frames(1);
        DRAW_OR_SKIP();
        const Color got = Pixel(270, 480);
        EXPECT_TRUE(Near(got, {0.8f, 0.6f, 0.4f})) << Text(got);
        EXPECT_TRUE(Near(PixelAt({0, 3, 0}), {0, 1, 0})) << Text(PixelAt({0, 3, 0}));
        if (std::string(passes).find("Broken") != std::string::npos) {
            EXPECT_TRUE(Logged("shader \"Test/Broken\" cannot be used")) << "said once, when first drawn";
        }
    }
}

TEST_F(RenderPasses, GameTimeStandsStillAtTimeScaleZero) {
    Asset("Clock", R"({"type": "Material", "shader": "Test/Clock"})");
    ASSERT_TRUE(LoadCamera(R"({"type": "PostProcessStack", "passes": ["Clock"]})"));
    Frames(40);
    DRAW_OR_SKIP();
    const float before = Pixel(10, 10).r;
    EXPECT_NEAR(before, std::fmod(static_cast<float>(engine::Time::GameTime()) * 0.37f, 1.0f), 0.01f);
    engine::Time::SetTimeScale(0.0f);
    Frames(40);
    DRAW_OR_SKIP();
    EXPECT_EQ(Pixel(10, 10).r, before);
    engine::Time::SetTimeScale(1.0f);
    Frames(40);
    DRAW_OR_SKIP();
    EXPECT_GT(Pixel(10, 10).r, before + 0.05f);
}

}  // namespace
