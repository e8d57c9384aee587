// What each screen effect's renderer hands its shader, read back from the material it made:
// the defaults, values set in scene data, the scaling of amplitudes and offsets, the spelling
// of the time parameters, and game time standing still while the time scale is 0.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/render/PassChain.h"
#include "engine/render/PostProcessStack.h"
#include "engine/time/Time.h"
#include "tests/engine/render/RenderFixture.h"

namespace {

using render_tests::RenderTest;

// Reads shader parameters without drawing. A test loads its effects, runs frames to advance game
// time, calls Render so that the renderers fill their materials, and then inspects those through
// Sheet.
class EffectParameters : public RenderTest {
protected:
    /// Loads a camera whose stack holds these effects (the inside of "effects": [...]).
    bool LoadEffects(const std::string& effects) {
        // The text is spliced into the JSON array as it stands, so several effects can be passed
        // with commas between them, and their order gives the index that Sheet takes.
        return Load(R"({"name": "Main Camera", "position": [0, 0, -10],
          "components": [{"type": "Camera", "orthographicSize": 5},
                         {"type": "PostProcessStack", "effects": [)" +
                    effects + "]}]}");
    }
    // Looks the camera up afresh on each call, so it follows the latest scene. It needs a load
    // that succeeded, since the results are dereferenced directly.
    engine::PostProcessStack& Stack() {
        return *World().FindObject("Main Camera")->FindComponent<engine::PostProcessStack>();
    }
    /// Runs the stack's render step without drawing (no device: the passes are only asked for).
    void Render() {
        // The chain and context last for this call only; the materials belong to the renderers and
        // can be read afterwards.
        engine::PassChain chain;
        engine::ImageEffectContext ctx(chain);
        Stack().RenderImage(ctx);
    }
    // Call Render first. The reference is to the renderer's own material, so a later Render
    // changes the values seen through it.
    const engine::Material& Sheet(size_t i = 0) {
        const engine::PostProcessEffectRendererBase* r = Stack().EffectRenderer(i);
        EXPECT_NE(r, nullptr);
        EXPECT_NE(r->CurrentMaterial(), nullptr);
        return *r->CurrentMaterial();
    }
};

// Default and overridden settings are paired to show the scaling: an Amplitude of 2.5 arrives as
// 0.025, a hundredth, and a Brightness of 0.25 turns the rays' gain of 0.55 into 0.1375. The
// PixelOffset of 9 has its overrideState false, so the default 0.0005 is still sent.
TEST_F(EffectParameters, EachRendererSendsItsTableOfParameters) {
    const struct Case {
        const char* effect;
        const char* shader;
        // Names must match exactly, case included: the light rays take _iTime, while the wind and
        // the sine wave take _ITime.
        std::vector<std::pair<const char*, float>> floats;  // a NaN marks speed x game time, an infinity a
                                                            // value of the frame's table (only its presence)
        float speed;
        std::vector<std::pair<const char*, const char*>> textures;  // "" for none passed
    } cases[] = {
        {R"({"type": "Kestro.Shaders.LightRaysEffect"})", "Kestro/Shaders/LightRaysEffect",
         {{"_Brightness", 1.0f}, {"_iTime", NAN}, {"_RaysGain", 0.55f}, {"_RaysScaleX", INFINITY}, {"_RaysScaleY", INFINITY}, {"_RaysOffsetY", INFINITY}}, 1.0f, {}},
        {R"({"type": "Kestro.Shaders.LightRaysEffect", "Brightness": {"overrideState": true, "value": 0.25},
             "Speed": {"overrideState": true, "value": 3}})",
         "Kestro/Shaders/LightRaysEffect", {{"_Brightness", 0.25f}, {"_iTime", NAN}, {"_RaysGain", 0.1375f}, {"_RaysScaleX", INFINITY}, {"_RaysScaleY", INFINITY}, {"_RaysOffsetY", INFINITY}}, 3.0f,
         {}},
        {R"({"type": "Kestro.Shaders.MaskedWindEffect"})", "Kestro/Shaders/MaskedWindEffect",
         {{"_Amplitude", 0.01f}, {"_Frequency", 1.0f}, {"_ITime", NAN}}, 1.0f, {{"_Mask", ""}, {"_Image", ""}}},
        {R"({"type": "Kestro.Shaders.MaskedWindEffect", "Amplitude": {"overrideState": true, "value": 2.5},
             "Frequency": {"overrideState": true, "value": 4}, "Speed": {"overrideState": true, "value": 0.5},
             "Mask": {"overrideState": true, "value": "Demo/white"}, "Image": {"overrideState": true, "value": "Demo/particle"}})",
         "Kestro/Shaders/MaskedWindEffect", {{"_Amplitude", 0.025f}, {"_Frequency", 4.0f}, {"_ITime", NAN}}, 0.5f,
         {{"_Mask", "Demo/white"}, {"_Image", "Demo/particle"}}},
        {R"({"type": "Kestro.Shaders.SineWave"})", "Kestro/Shaders/SineWave",
         {{"_Amplitude", 0.01f}, {"_Frequency", 1.0f}, {"_ITime", NAN}}, 1.0f, {}},
        {R"({"type": "Kestro.Shaders.SineWave", "Amplitude": {"overrideState": true, "value": 3},
             "Frequency": {"overrideState": true, "value": 2}, "Speed": {"overrideState": true, "value": -2}})",
         "Kestro/Shaders/SineWave", {{"_Amplitude", 0.03f}, {"_Frequency", 2.0f}, {"_ITime", NAN}}, -2.0f, {}},
        {R"({"type": "Kestro.Shaders.UnderWaterEffect"})", "Kestro/Shaders/UnderWaterEffect",
         {{"_NoiseScale", 1.0f}, {"_NoiseFrecuency", 1.0f}, {"_NoiseSpeed", 1.0f}, {"_PixelOffset", 0.0005f}, {"_NoiseFieldSX", INFINITY}, {"_NoiseFieldOX", INFINITY}, {"_NoiseFieldSY", INFINITY},
          {"_NoiseFieldOY", INFINITY}}, 0.0f,
         {}},
        {R"({"type": "Kestro.Shaders.UnderWaterEffect", "NoiseScale": {"overrideState": true, "value": 2},
             "NoiseFrecuency": {"overrideState": true, "value": 3}, "NoiseSpeed": {"overrideState": true, "value": 4},
             "PixelOffset": {"overrideState": false, "value": 9}})",
         "Kestro/Shaders/UnderWaterEffect",
         {{"_NoiseScale", 2.0f}, {"_NoiseFrecuency", 3.0f}, {"_NoiseSpeed", 4.0f}, {"_PixelOffset", 0.0005f}, {"_NoiseFieldSX", INFINITY}, {"_NoiseFieldOX", INFINITY}, {"_NoiseFieldSY", INFINITY},
          {"_NoiseFieldOY", INFINITY}}, 0.0f,
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.effect);
        ASSERT_TRUE(LoadEffects(c.effect)) << engine::Log::Captured().back();
        // Moves game time away from zero; at zero, speed times time would be 0 whatever the speed.
        Frames(90);
        Render();
        const engine::Material& m = Sheet();
        EXPECT_EQ(m.shader.name, c.shader);
        for (const auto& [name, value] : c.floats) {
            // NaN never equals itself, so the marker needs isnan. With speed -2 at a game time of
            // 1.5 s the expected value is -3.
            const float expected = std::isnan(value) ? c.speed * static_cast<float>(engine::Time::GameTime()) : value;
            EXPECT_TRUE(m.HasFloat(name)) << name;
            // Skipped only after the presence check above, so a missing table value still fails.
            if (std::isinf(value)) continue;
            EXPECT_NEAR(m.GetFloat(name), expected, 1e-6f) << name;
        }
        // Each name in the row was found above and none repeats within a row, so equal sizes mean
        // the material holds nothing else.
        EXPECT_EQ(m.floats.values.size(), c.floats.size()) << "no parameter beyond the table";
        for (const auto& [name, sprite] : c.textures) {
            const engine::SpriteName* got = m.GetTexture(name);
            // An empty name in the row stands for a texture that must be absent, which is
            // different from one set to some default image.
            if (*sprite == '\0') {
                EXPECT_EQ(got, nullptr) << name << ": no texture is passed";
            } else {
                ASSERT_NE(got, nullptr) << name;
                EXPECT_EQ(got->name, sprite) << name;
            }
        }
        // The material is made once and kept; only its values change.
        const engine::Material* first = &m;
        Frames(1);
        Render();
        // Compares addresses, so a material rebuilt for each frame would fail even if its values
        // were right.
        EXPECT_EQ(&Sheet(), first);
    }
}

TEST_F(EffectParameters, GameTimeInTheShadersStandsStillWhilePaused) {
    ASSERT_TRUE(LoadEffects(R"({"type": "Kestro.Shaders.SineWave", "Speed": {"overrideState": true, "value": 2}},
                               {"type": "Kestro.Shaders.LightRaysEffect"}, {"type": "Kestro.Shaders.MaskedWindEffect"})"));
    Frames(30);
    Render();
    // Copied as numbers, because the material is kept and rewritten: a reference would compare the
    // later value with itself.
    const float wave = Sheet(0).GetFloat("_ITime");
    const float rays = Sheet(1).GetFloat("_iTime");
    const float wind = Sheet(2).GetFloat("_ITime");
    EXPECT_NEAR(wave, 2.0f * static_cast<float>(engine::Time::GameTime()), 1e-6f);
    // Shows that the clock had really advanced, otherwise the equalities below would also hold for
    // a time stuck at zero.
    EXPECT_GT(rays, 0.4f);
    engine::Time::SetTimeScale(0.0f);
    Frames(45);
    // The parameters are written again during the pause, so the equalities test the clock and not
    // just untouched materials.
    Render();
    EXPECT_EQ(Sheet(0).GetFloat("_ITime"), wave);
    EXPECT_EQ(Sheet(1).GetFloat("_iTime"), rays);
    EXPECT_EQ(Sheet(2).GetFloat("_ITime"), wind);
    engine::Time::SetTimeScale(1.0f);
    Frames(1);
    Render();
    EXPECT_GT(Sheet(0).GetFloat("_ITime"), wave);
}

TEST_F(EffectParameters, BadSettingsRefuseTheSceneNamingTheObjectAndField) {
    const struct {
        const char* effect;
        const char* named;
    } cases[] = {
        {R"({"type": "Kestro.Shaders.LightRaysEffect", "Brightness": {"overrideState": true, "value": 1.5}})",
         "Brightness: \"value\": 1.5 is outside 0 to 1"},
        {R"({"type": "Kestro.Shaders.MaskedWindEffect", "Mask": {"overrideState": true, "value": "Demo/noMask"}})",
         "Demo/noMask"},
        {R"({"type": "Kestro.Shaders.SineWave", "Amplitud": {"overrideState": true, "value": 1}})",
         "unknown field \"Amplitud\""},
        {R"({"type": "Kestro.Shaders.SineWave", "Amplitude": 2})", "Amplitude: expected {\"overrideState\""},
        {R"({"type": "Kestro.Shaders.SineWave", "Amplitude": {"overrideState": true}})", "needs a value"},
        {R"({"type": "Kestro.Shaders.Nope"})", "\"Kestro.Shaders.Nope\" is not a registered post-processing effect"},
        {R"({"type": "Material"})", "not a registered post-processing effect"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.effect);
        // Without this, a message left by an earlier case could satisfy the checks below.
        engine::Log::ClearCaptured();
        EXPECT_FALSE(LoadEffects(c.effect));
        EXPECT_TRUE(Logged(c.named)) << (engine::Log::Captured().empty() ? "" : engine::Log::Captured().back());
        // Besides its own reason, each refusal must give the scene, object, field and position in
        // the list; the position is 0 because each case loads a single effect.
        EXPECT_TRUE(Logged("scenes/render.json: Main Camera: PostProcessStack.effects: item 0"))
            << (engine::Log::Captured().empty() ? "" : engine::Log::Captured().back());
    }
}

TEST_F(EffectParameters, AMissingShaderRefusesTheScene) {
    // A folder of shaders without the sine wave's: the scene naming it is refused at load.
    const std::string shaders = dir_ + "/shaders";
    // Removes a single entry: if it is a link, the folder it points to is untouched. A real folder
    // can then be made in its place.
    std::filesystem::remove(shaders);
    std::filesystem::create_directories(shaders);
    for (const char* f : {"Sprite.vert", "Sprite.frag", "Copy.frag"}) {
        std::filesystem::copy_file(previous_ + "/shaders/" + f, shaders + "/" + f);
    }
    // Cached results from the earlier folder could otherwise hide that the shader is gone.
    engine::SceneLoader::ClearCaches();
    EXPECT_FALSE(LoadEffects(R"({"type": "Kestro.Shaders.SineWave"})"));
    // The message must carry the effect's type, its menu name and the shader name, which are three
    // different strings.
    EXPECT_TRUE(Logged("scenes/render.json: Main Camera: PostProcessStack.effects: item 0: Kestro.Shaders.SineWave "
                       "(Custom/SineWave): no shader \"Kestro/Shaders/SineWave\""))
        << engine::Log::Captured().back();
}

TEST(EffectRegistration, MenuNamesRunAfterTheStack) {
    for (const char* name : {"LightRaysEffect", "MaskedWindEffect", "SineWave", "UnderWaterEffect"}) {
        // Menu names and type names are looked up in separate registries, so each effect is
        // searched for in both.
        const engine::PostProcessEffectInfo* e = engine::PostProcessEffects::FindMenuName(std::string("Custom/") + name);
        ASSERT_NE(e, nullptr) << name;
        EXPECT_EQ(e->shader, std::string("Kestro/Shaders/") + name);
        EXPECT_EQ(e->event, engine::PostProcessEvent::AfterStack);
        const engine::TypeInfo* t = engine::Registry::Find(std::string("Kestro.Shaders.") + name);
        ASSERT_NE(t, nullptr);
        // Ties the two together: the menu entry's settings type must be the one that scene data
        // creates under the Kestro.Shaders name.
        EXPECT_EQ(t->type, e->settings);
    }
}

}  // namespace
