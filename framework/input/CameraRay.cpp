/*
 * Turns a screen point into a main-camera ray and reports a 3D hit only when it carries an object.
 */
#include "framework/input/CameraRay.h"

#include "engine/camera/Camera.h"
#include "engine/physics/Physics3D.h"

namespace Kestro::Inputs {

bool CameraRay::Cast(engine::Vec2 screen, engine::RayHit& hit) {
    const engine::Camera* camera = engine::Camera::Main();
    // The result is not written on this path, so callers should read it only after true.
    if (!camera) return false;
    return engine::Physics3D::Raycast(camera->RayThrough(screen), hit) && hit.object != nullptr;
}

}  // namespace Kestro::Inputs
