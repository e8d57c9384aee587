#include "framework/input/Dragable.h"

#include "engine/camera/Camera.h"
#include "engine/input/Input.h"

ENGINE_REGISTER_COMPONENT(Dragable, "Dragable");

void Dragable::Describe(engine::TypeBuilder<Dragable>&) {}

void Dragable::OnDrag(const engine::PointerEvent& event) {
    // Every finger counts, those the interface holds (this drag's own) included.
    if (engine::Input::AllTouches().size() > 1) return;
    const engine::Camera* camera = engine::Camera::Main();
    if (!camera) return;
    // With one finger the pointer is where the mouse is on a touch screen.
    GetObject().SetPosition(camera->ScreenToWorld({event.position.x, event.position.y, 10.0f}));
}
