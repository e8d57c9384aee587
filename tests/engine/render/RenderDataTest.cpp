// Render data checked when a scene loads (missing art, shaders, fonts, unsafe names are
// refused with their names) and the geometry that needs no drawing: sprite bounds.
#include <gtest/gtest.h>

#include "engine/core/FieldCodec.h"
#include "engine/render/FontName.h"
#include "engine/render/ShaderName.h"
#include "engine/render/Sprite.h"
#include "tests/engine/render/RenderFixture.h"

namespace {

using render_tests::RenderTest;

// Feeds broken and sound names to the scene loader, the name codecs and a loaded sprite, and
// checks both the verdict and the message. Load writes a small scene and activates it, so one bad
// component must make the whole load return false and leave its reason in the log. The codecs are
// also called directly and hand their reason back in a string. Bounds are read from a loaded
// object whose fields are then changed in place, so its scene has to load first.
TEST_F(RenderTest, MissingArtAndShadersRefuseTheScene) {
    Asset("NoShader", R"({"type": "Material", "shader": "Nope/Missing"})");
    Asset("NoMask", R"({"type": "Material", "textures": {"_Mask": "Demo/noMask"}})");
    const struct {
        const char* component;
        const char* named;  // what the refusal must name
    } cases[] = {
        {R"({"type": "Sprite", "sprite": "Demo/nope"})", "Demo/nope"},
        {R"({"type": "Sprite", "sprite": "../art/Demo/white"})", "not a sprite name"},
        {R"({"type": "Sprite", "sprite": "/etc/passwd"})", "not a sprite name"},
        {R"({"type": "Sprite", "sprite": 3})", "expected a sprite name"},
        {R"({"type": "Line", "texture": "Demo/rope"})", "Demo/rope"},
        {R"({"type": "ParticleSystem"})", "ParticleSystem.sprite"},
        {R"({"type": "ParticleSystem", "sprite": "Demo/particle", "duration": 0})", "duration"},
        {R"({"type": "Sprite", "sprite": "Demo/white", "material": "NoShader"})", "Nope/Missing"},
        {R"({"type": "Sprite", "sprite": "Demo/white", "material": "NoMask"})", "Demo/noMask"},
        {R"({"type": "PostProcessStack", "passes": ["NoShader"]})", "Nope/Missing"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.component);
        // Two cases expect the same "Nope/Missing", so a message left by the earlier one would let
        // the later one pass.
        engine::Log::ClearCaptured();
        engine::SceneLoader::ClearCaches();
        EXPECT_FALSE(Load(std::string(R"({"name": "Thing", "components": [)") + c.component + "]}"));
        EXPECT_TRUE(Logged(c.named)) << (engine::Log::Captured().empty() ? "" : engine::Log::Captured().back());
        EXPECT_TRUE(Logged("Thing")) << "the refusal names the object";
    }
    // The same wrapper with a sprite that exists must load, which shows the refusals above came
    // from the components.
    EXPECT_TRUE(Load(R"({"name": "Thing", "components": [{"type": "Sprite", "sprite": "Demo/white"}]})"));
}

TEST(RenderNames, ShaderAndFontNamesAreCheckedByTheirFiles) {
    // Resolves nothing, so a name that reads well here was accepted without help from objects,
    // templates or assets.
    struct NoContext : engine::LoadContext {
        engine::Object* ResolveObject(std::string_view) override { return nullptr; }
        const engine::ObjectTemplate* ResolveTemplate(std::string_view, std::string&) override { return nullptr; }
        engine::Describable* ResolveAsset(std::string_view, std::type_index, std::string&) override { return nullptr; }
    } ctx;
    std::string err;
    engine::ShaderName shader;
    EXPECT_TRUE(engine::FieldCodec<engine::ShaderName>::Read(engine::Value::String("Sprite"), shader, ctx, err)) << err;
    EXPECT_FALSE(engine::FieldCodec<engine::ShaderName>::Read(engine::Value::String("Kestro/Shaders/Nope"), shader, ctx, err));
    EXPECT_NE(err.find("Kestro/Shaders/Nope"), std::string::npos) << err;
    engine::FontName font;
    // An empty problem means the font can be used; where the bold one cannot, its accepting check
    // is left out and the refusals below still run.
    if (engine::FontName::Problem(engine::FontName::kBold).empty()) {
        EXPECT_TRUE(engine::FieldCodec<engine::FontName>::Read(engine::Value::String("DejaVuSans-Bold"), font, ctx, err)) << err;
    }
    EXPECT_FALSE(engine::FieldCodec<engine::FontName>::Read(engine::Value::String("ComicSans"), font, ctx, err));
    EXPECT_NE(err.find("ComicSans"), std::string::npos) << err;
    EXPECT_FALSE(engine::FieldCodec<engine::FontName>::Read(engine::Value::String("../fonts/DejaVuSans"), font, ctx, err));
}

TEST_F(RenderTest, SpriteBoundsFollowThePictureScalePivotAndTurn) {
    // Demo/crate is 160 px: 0.8 units square at 200 px a unit.
    ASSERT_TRUE(Load(R"(
      {"name": "Crate", "position": [1, 2, 0], "scale": [2, 1, 1],
       "components": [{"type": "Sprite", "sprite": "Demo/crate"}]})"));
    auto* crate = World().FindPath("Crate")->FindComponent<engine::Sprite>();
    auto near = [](engine::Vec3 a, engine::Vec3 b) { return engine::Vec3::Distance(a, b) < 1e-4f; };
    const struct {
        const char* what;
        engine::Vec2 pivot;
        float turn;
        // The centre is the position plus (0.5 - pivot) times the size: with pivot (0, 0), 1 + 0.5
        // * 1.6 = 1.8 and 2 + 0.5 * 0.8 = 2.4. A quarter turn swaps the sides, 1.6 x 0.8 becoming
        // 0.8 x 1.6.
        engine::Vec3 centre, size;
    } cases[] = {
        {"centred", {0.5f, 0.5f}, 0.0f, {1, 2, 0}, {1.6f, 0.8f, 0}},
        {"bottom-left pivot", {0, 0}, 0.0f, {1.8f, 2.4f, 0}, {1.6f, 0.8f, 0}},
        {"a quarter turn", {0.5f, 0.5f}, 90.0f, {1, 2, 0}, {0.8f, 1.6f, 0}},
    };
    // All cases reuse one crate, so each sets both pivot and turn; no frame runs before the bounds
    // are read.
    for (const auto& c : cases) {
        crate->pivot = c.pivot;
        crate->GetObject().SetLocalAngles({0, 0, c.turn});
        const engine::Bounds b = crate->GetBounds();
        EXPECT_TRUE(near(b.center, c.centre)) << c.what << ": centre " << b.center.x << ", " << b.center.y;
        EXPECT_TRUE(near(b.size, c.size)) << c.what << ": size " << b.size.x << ", " << b.size.y;
    }
    // A missing sprite set by code is refused and named; the old one stays.
    EXPECT_FALSE(crate->SetSprite("Demo/ghost"));
    EXPECT_TRUE(Logged("Demo/ghost"));
    EXPECT_EQ(crate->sprite.name, "Demo/crate");
    EXPECT_TRUE(crate->SetSprite("Demo/ball"));
    // Differs from the crate's 0.8, so a size kept from the previous picture would fail.
    EXPECT_NEAR(crate->SpriteSize().x, 0.64f, 1e-6f);
}

}  // namespace
