/*
 * Stands in for the touch readers by mapping keys and the mouse straight to the hub's raise
 * operations, without tracking positions or timing.
 */
#include "framework/input/TestingInput.h"

#include "engine/input/Input.h"
#include "framework/input/CameraRay.h"

namespace Kestro::Inputs {

ENGINE_REGISTER_COMPONENT(TestingInput, "Kestro.Inputs.TestingInput");

void TestingInput::Describe(engine::TypeBuilder<TestingInput>&) {}

void TestingInput::OnUpdate() {
    using engine::Input;
    // The order of the chain decides ties: pressing A and Right in one frame raises only onTouch.
    if (Input::KeyDown("A")) OnTouch();
    else if (Input::KeyUp("A")) OnEndedTouch();
    else if (Input::KeyDown("Q")) OnLeftTouch();
    else if (Input::KeyDown("W")) OnRightTouch();
    else if (Input::KeyDown("Z")) OnLeftSwipe();
    else if (Input::KeyDown("Right")) OnRightSwipe();
    else if (Input::KeyDown("Left")) OnLeftSwipe();
    else if (Input::KeyDown("Up")) OnUpSwipe();
    else if (Input::KeyDown("Down")) OnDownSwipe();
    else if (Input::MouseButtonDown()) {
        engine::RayHit hit;
        // Only the object is raised, without the hit point that SpaceInput also sends.
        if (CameraRay::Cast(Input::MousePosition(), hit)) OnSpaceTouch(hit.object);
    }
}

}  // namespace Kestro::Inputs
