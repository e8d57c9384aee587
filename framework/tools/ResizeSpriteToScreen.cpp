/*
 * Scales an object once so that its sprite's bounds fill an orthographic view, stretching width
 * and height independently.
 */
#include "framework/tools/ResizeSpriteToScreen.h"

#include "engine/camera/Camera.h"
#include "engine/input/Input.h"
#include "engine/render/Sprite.h"

ENGINE_REGISTER_COMPONENT(ResizeSpriteToScreen, "ResizeSpriteToScreen");

void ResizeSpriteToScreen::Describe(engine::TypeBuilder<ResizeSpriteToScreen>&) {}

void ResizeSpriteToScreen::OnFirstFrame() { ResizeSpriteToScreen1(); }

void ResizeSpriteToScreen::ResizeSpriteToScreen1() {
    auto* sprite = FindComponent<engine::Sprite>();
    if (!sprite) return;
    const engine::Camera* camera = engine::Camera::Main();
    const int screenWidth = engine::Input::ScreenWidth();
    const int screenHeight = engine::Input::ScreenHeight();
    if (!camera || screenWidth <= 0 || screenHeight <= 0) return;
    engine::Object& o = GetObject();
    const engine::Vec3 before = o.LocalScale();
    // The sprite is measured at unit scale, so that the view divided by its size is the scale
    // itself.
    o.SetLocalScale({1.0f, 1.0f, 1.0f});
    const engine::Vec3 size = sprite->GetBounds().size;
    if (!(size.x > 0.0f) || !(size.y > 0.0f)) {
        o.SetLocalScale(before);  // nothing to stretch: leave it as it was
        return;
    }
    const float viewHeight = camera->orthographicSize * 2.0f;
    // With orthographicSize 5 on a 1920 x 1080 screen the view is 10 high and about 17.78 wide, so
    // a 2 x 2 sprite gets the scale (8.89, 5, 1).
    const float viewWidth = viewHeight / static_cast<float>(screenHeight) * static_cast<float>(screenWidth);
    o.SetLocalScale({viewWidth / size.x, viewHeight / size.y, 1.0f});
}
