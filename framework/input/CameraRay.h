#pragma once
#include "engine/math/Vec2.h"
#include "engine/physics/RayHit.h"

namespace Kestro::Inputs {

/// What lies under a screen point: a 3D ray from the main camera through it, unlimited in length.
class CameraRay {
public:
    /// True with the nearest hit; false when nothing is hit or there is no main camera.
    static bool Cast(engine::Vec2 screen, engine::RayHit& hit);
};

}  // namespace Kestro::Inputs
