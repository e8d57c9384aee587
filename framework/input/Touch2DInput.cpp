/*
 * Converts the start of a lone touch to a world point and raises the 2D object found there.
 */
#include "framework/input/Touch2DInput.h"

#include "engine/camera/Camera.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics2D.h"

namespace Kestro::Inputs {

ENGINE_REGISTER_COMPONENT(Touch2DInput, "Kestro.Inputs.Touch2DInput");

void Touch2DInput::Describe(engine::TypeBuilder<Touch2DInput>&) {}

void Touch2DInput::OnUpdate() {
    if (engine::Input::TouchCount() != 1) return;
    const engine::Touch& touch = engine::Input::GetTouch(0);
    if (touch.phase != engine::TouchPhase::Began) return;
    const engine::Camera* camera = engine::Camera::Main();
    // Without a main camera there is no way to get a world point, so the touch is dropped.
    if (!camera) return;
    const engine::Vec3 world = camera->ScreenToWorld(engine::Vec3(touch.position, 0.0f));
    // The zero direction gives the ray no length, which makes it test just the point.
    const engine::RayHit2D hit = engine::Physics2D::Raycast(world.xy(), {0.0f, 0.0f});
    if (hit.shape && hit.object) On2DTouch(hit.object);
}

}  // namespace Kestro::Inputs
