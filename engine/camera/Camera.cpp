/*
 * Keeps a list of the enabled cameras and converts between screen pixels and world units for an
 * orthographic view. A camera joins the list when enabled and leaves it when disabled, and the
 * main camera is looked up there. The two conversions use the same mapping in opposite directions,
 * centred on the camera's position and scaled by its view size.
 */
#include "engine/camera/Camera.h"

#include <algorithm>
#include <vector>

#include "engine/input/Input.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(Camera, "Camera");

namespace {
std::vector<Camera*>& Cameras() {
    static std::vector<Camera*> cams;
    return cams;
}
}  // namespace

void Camera::Describe(TypeBuilder<Camera>& b) {
    b.Field("orthographicSize", &Camera::orthographicSize)
        .Field("nearClipPlane", &Camera::nearClipPlane)
        .Field("farClipPlane", &Camera::farClipPlane)
        .Field("isMain", &Camera::isMain)
        .Field("backgroundColor", &Camera::backgroundColor);
}

Camera* Camera::Main() {
    // The list is in order of enabling, so of two cameras marked main the one enabled first wins
    // until it is disabled.
    for (Camera* c : Cameras()) {
        if (c->isMain && c->IsOnAndEnabled()) return c;
    }
    return nullptr;
}

void Camera::OnEnable() { Cameras().push_back(this); }

void Camera::OnDisable() {
    auto& cams = Cameras();
    cams.erase(std::remove(cams.begin(), cams.end(), this), cams.end());
}

float Camera::Aspect() const {
    const int w = Input::ScreenWidth();
    const int h = Input::ScreenHeight();
    // A height of 0 would divide by zero, so the 9:16 frame stands in.
    return h > 0 ? static_cast<float>(w) / static_cast<float>(h) : 9.0f / 16.0f;
}

Vec3 Camera::ScreenToWorld(Vec3 screen) const {
    const float w = static_cast<float>(std::max(1, Input::ScreenWidth()));
    const float h = static_cast<float>(std::max(1, Input::ScreenHeight()));
    const Vec3 cam = GetObject().Position();
    // With a 900 by 1600 screen and size 5 the view is 5.625 by 10 units; pixel x 675 gives 0.75 -
    // 0.5 = 0.25 of the width, 1.40625 units right of the camera.
    const float x = (screen.x / w - 0.5f) * ViewWidth();
    const float y = (screen.y / h - 0.5f) * ViewHeight();
    return {cam.x + x, cam.y + y, cam.z + screen.z};
}

Vec3 Camera::WorldToScreen(Vec3 world) const {
    const float w = static_cast<float>(std::max(1, Input::ScreenWidth()));
    const float h = static_cast<float>(std::max(1, Input::ScreenHeight()));
    const Vec3 cam = GetObject().Position();
    const float vw = ViewWidth();
    const float vh = ViewHeight();
    return {((world.x - cam.x) / vw + 0.5f) * w, ((world.y - cam.y) / vh + 0.5f) * h, world.z - cam.z};
}

Ray Camera::RayThrough(Vec2 screen) const {
    // The projection is parallel, so the direction is the same for every screen point and only the
    // origin moves.
    return {ScreenToWorld({screen.x, screen.y, nearClipPlane}), {0, 0, 1}};
}

}  // namespace engine
