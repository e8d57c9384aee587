#pragma once
#include "engine/core/Component.h"
#include "engine/core/Registry.h"
#include "engine/math/Color.h"
#include "engine/math/Ray.h"
#include "engine/math/Vec3.h"

namespace engine {

/// An orthographic camera looking down +z. Its orthographic size is half the view's
/// height in world units (5: ten units high); the width follows the 9:16 frame.
/// Screen points are pixels of the letterboxed game view, y up from its bottom-left.
class Camera : public Component {
public:
    /// The main camera: the first active camera marked main, or nullptr.
    static Camera* Main();

    float orthographicSize = 5.0f;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    bool isMain = true;
    Color backgroundColor{0.1f, 0.1f, 0.12f, 1.0f};

    float Aspect() const;
    /// A screen point (x, y in pixels, z the distance in front of the camera) to world space.
    Vec3 ScreenToWorld(Vec3 screen) const;
    /// A world point to screen pixels; z is its distance in front of the camera.
    Vec3 WorldToScreen(Vec3 world) const;
    /// The ray from the camera's near plane through a screen point.
    Ray RayThrough(Vec2 screen) const;
    /// World units visible across the view.
    float ViewHeight() const { return orthographicSize * 2.0f; }
    float ViewWidth() const { return ViewHeight() * Aspect(); }

    static void Describe(TypeBuilder<Camera>& b);

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
