// The camera image pass draws the picture through its material; the texture scroll follows
// game time absolutely and stands still while paused.
#include <gtest/gtest.h>

#include "effects/TextureOffset.h"
#include "engine/render/Sprite.h"
#include "engine/time/Time.h"
#include "tests/engine/render/RenderFixture.h"

namespace {

using render_tests::RenderTest;

TEST_F(RenderTest, CameraEffectDrawsThePictureThroughItsMaterial) {
    Asset("Dark", R"({"type": "Material", "shader": "Demo/Vignette", "floats": {"_Strength": 1}})");
    ASSERT_TRUE(Load(R"({"name": "Main Camera", "position": [0, 0, -10],
      "components": [{"type": "Camera", "backgroundColor": [0.5, 0.5, 0.5, 1]}, {"type": "CameraEffect", "material": "Dark"}]})"));
    Frames(1);
    DRAW_OR_SKIP();
    // The middle must keep the background grey while the corner falls below 0.1. Together they
    // rule out a material that was never applied and one that darkens the whole picture.
    EXPECT_TRUE(Near(Pixel(270, 480), {0.5f, 0.5f, 0.5f})) << Text(Pixel(270, 480));
    EXPECT_LT(Pixel(2, 2).r, 0.1f) << "the corner went through the material";
    EXPECT_FALSE(Load(R"({"name": "Main Camera", "components": [{"type": "Camera"}, {"type": "CameraEffect"}]})"));
    EXPECT_TRUE(Logged("CameraEffect.material: a required reference is not set"));
}

TEST_F(RenderTest, TextureOffsetScrollsWithGameTimeAbsolutely) {
    ASSERT_TRUE(Load(R"({"name": "Road", "components": [{"type": "Sprite", "sprite": "Demo/white"},
                                                         {"type": "TextureOffset", "speed": 0.5}]})"));
    engine::Object* road = World().FindObject("Road");
    auto* sprite = road->FindComponent<engine::Sprite>();
    // Set by hand before the scroll runs, to show that the component writes y and leaves x alone.
    sprite->GetMaterial().mainTextureOffset.x = 0.25f;
    Frames(60);
    // Fetches the draw material again on each call, so every check sees what the latest frame
    // would draw with.
    auto offset = [&] { return sprite->DrawMaterial()->mainTextureOffset; };
    EXPECT_FLOAT_EQ(offset().x, 0.25f) << "the horizontal offset is kept";
    EXPECT_NEAR(offset().y, 0.5f * static_cast<float>(engine::Time::GameTime()), 1e-6f);
    const float before = offset().y;
    engine::Time::SetTimeScale(0.0f);
    Frames(30);
    // Exact equality is fair here: the offset is speed times game time, and neither factor changes
    // at time scale 0.
    EXPECT_EQ(offset().y, before) << "paused";
    engine::Time::SetTimeScale(1.0f);
    road->FindComponent<TextureOffset>()->speed = 2.0f;
    Frames(1);
    // The offset is not accumulated. At a game time of 1 s, going from speed 0.5 to 2 moves it
    // from 0.5 to 2 at once, where an accumulating scroll would advance by one frame's step.
    EXPECT_NEAR(offset().y, 2.0f * static_cast<float>(engine::Time::GameTime()), 1e-6f) << "a new speed jumps";

    EXPECT_FALSE(Load(R"({"name": "Bare", "components": [{"type": "TextureOffset"}]})"));
    EXPECT_TRUE(Logged("Bare: TextureOffset: its object has no renderer to scroll"))
        << engine::Log::Captured().back();
}

}  // namespace
