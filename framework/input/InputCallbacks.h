#pragma once
#include "engine/core/Object.h"
#include "engine/events/Delegate.h"
#include "engine/math/Vec3.h"

// The callback shapes of the input hub's events. `TouchAction` and `SpaceTouch` belong to the
// game-manager base, which aliases these two (`Kestro::GameManager::TouchAction`); the other three
// are global.

namespace Kestro {
/// A gesture without data (a touch began, a swipe to the left, ...).
using TouchAction = engine::Delegate<void()>;
/// A touch landed on this scene object (3D ray from the camera).
using SpaceTouch = engine::Delegate<void(engine::Object* go)>;
}  // namespace Kestro

/// A world-space point (x, y, z in world units), where a touch ray hit.
using TouchPosition = engine::Delegate<void(engine::Vec3 position)>;
/// A touch landed on this scene object (2D point query).
using Touch2D = engine::Delegate<void(engine::Object* go)>;
/// A screen point in pixels (y up from the bottom-left), z always 0.
using TouchScreenPosition = engine::Delegate<void(engine::Vec3 screenTouchPosition)>;
