// The screen-fitting and texture-scrolling tools: a sprite stretched over the camera's view, left
// alone when there is nothing to measure; scroll speeds written to each renderer's own material.
#include "engine/camera/Camera.h"
#include "engine/input/Input.h"
#include "engine/render/Sprite.h"
#include "framework/tools/MultipleScrollTexture.h"
#include "framework/tools/ResizeSpriteToScreen.h"
#include "tests/support/EngineFixture.h"

namespace {

// The tests run on the fixture's 540 x 960 screen; a test that changes it puts it back.
class ScreenFitTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        UseTestbedAssets();  // the demo crate
    }
    engine::Camera* MakeCamera(float size) {
        engine::Object* cam = World().CreateObject("Main Camera");
        cam->SetPosition({0, 0, -10});
        auto* c = cam->AttachComponent<engine::Camera>();
        c->orthographicSize = size;
        return c;
    }
    // The scale of 3 on each axis is a marker: a fitted sprite ends with other values, and an
    // untouched one still has exactly these.
    engine::Object* MakeBackground(const char* sprite) {
        engine::Object* o = World().CreateObject("Background");
        o->SetLocalScale({3, 3, 3});
        auto* r = o->AttachComponent<engine::Sprite>();
        r->sprite = engine::SpriteName(sprite);
        o->AttachComponent<ResizeSpriteToScreen>();
        return o;
    }
};

TEST_F(ScreenFitTest, StretchesTheSpriteOverTheView) {
    MakeCamera(4.0f);
    engine::Object* bg = MakeBackground("Demo/crate");
    // The fitting happens in a frame, not when the component is attached, so one runs before the
    // bounds are measured.
    Frames(1);
    const engine::Vec3 covered = bg->FindComponent<engine::Sprite>()->GetBounds().size;
    // The view: 8 units high, 8 x 540 / 960 = 4.5 wide.
    EXPECT_NEAR(covered.x, 4.5f, 1e-3f);
    EXPECT_NEAR(covered.y, 8.0f, 1e-3f);
    // Depth is set to 1, not stretched and not left at the starting 3.
    EXPECT_EQ(bg->LocalScale().z, 1.0f);
}

TEST_F(ScreenFitTest, NothingToMeasureLeavesTheObjectAlone) {
    struct Case {
        const char* name;
        bool camera;
        const char* sprite;
        int screenHeight;
    };
    for (const Case c : {Case{"no main camera", false, "Demo/crate", 960}, Case{"no sprite", true, "", 960},
                         Case{"a screen of no height", true, "Demo/crate", 0}}) {
        // Each case takes away one thing the fit needs, the camera, the sprite or the screen
        // height, and keeps the other two.
        engine::Camera* cam = c.camera ? MakeCamera(5.0f) : nullptr;
        engine::Input::SetScreenSize(540, c.screenHeight);
        engine::Object* bg = MakeBackground(c.sprite);
        Frames(1);
        EXPECT_EQ(bg->LocalScale(), (engine::Vec3{3, 3, 3})) << c.name;
        // The screen size outlives the objects, and a camera left over would serve the next case,
        // so both are undone and a frame is run to complete the destruction.
        engine::Input::SetScreenSize(540, 960);
        World().Destroy(bg);
        if (cam) World().Destroy(&cam->GetObject());
        Frames(1);
    }
}

TEST_F(ScreenFitTest, ScrollSpeedGoesToEachRenderersOwnMaterial) {
    engine::Object* road = World().CreateObject("Road");
    auto* a = road->AttachComponent<engine::Sprite>();
    engine::Object* verge = World().CreateObject("Verge");
    auto* b = verge->AttachComponent<engine::Sprite>();
    auto* scroll = road->AttachComponent<Kestro::Tools2D::MultipleScrollTexture>();
    // The two components differ so that the check can tell them apart: only y, -1.5, reaches the
    // "_Speed" value of the materials.
    scroll->speedVector = {7.0f, -1.5f};
    scroll->renderers = {engine::Ref<engine::Renderer>(a), engine::Ref<engine::Renderer>(b)};
    Frames(1);
    EXPECT_EQ(a->GetMaterial().GetFloat("_Speed"), -1.5f);
    EXPECT_EQ(b->GetMaterial().GetFloat("_Speed"), -1.5f);
    // A renderer gone since is skipped.
    World().Destroy(verge);
    // The new speed has to reach the remaining renderer, which shows that the component writes the
    // value again after its first frame and gets past the destroyed entry in its list.
    scroll->speedVector = {0.0f, 2.0f};
    Frames(2);
    EXPECT_EQ(a->GetMaterial().GetFloat("_Speed"), 2.0f);
}

}  // namespace
