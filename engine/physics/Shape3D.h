#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Registry.h"
#include "engine/math/Vec3.h"
#include "engine/physics/RayHit.h"

namespace engine {

struct Ray;

/// Base of the 3D shapes, used only by 3D ray queries (taps picked by a ray from the camera).
/// The shape is in the object's local space (`center` in local units), placed in the world by the
/// object's transform each time a query runs; they take no part in the 2D simulation.
class Shape3D : public Component {
public:
    Vec3 Center() const { return center_; }
    void SetCenter(Vec3 center) { center_ = center; }
    bool IsTrigger() const { return isTrigger_; }
    void SetTrigger(bool trigger) { isTrigger_ = trigger; }

    /// The nearest point where a ray with a unit direction enters the shape within maxDistance.
    /// A ray starting inside the shape does not hit it.
    virtual bool Raycast(const Ray& ray, float maxDistance, RayHit& hit) const = 0;

    /// The enabled 3D shapes of active objects, in the order they were enabled.
    static const std::vector<Shape3D*>& Enabled();

    static void Describe(TypeBuilder<Shape3D>& b);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Vec3 center_{};
    bool isTrigger_ = false;
};

}  // namespace engine
