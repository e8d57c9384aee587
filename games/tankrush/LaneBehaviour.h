#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Registry.h"
#include "games/tankrush/Lane.h"

namespace Tarvelo::Tankrush {

/// A lane placed at its scene object: before its first frame the slots are computed from the
/// object's world position (0.1 nearer the camera), its quantity and spacing; moving the object
/// later does not move them.
class LaneBehaviour : public engine::Component {
public:
    /// Number of slots.
    int32_t positionQuantity = 0;
    /// Distance between slots along y, world units.
    float spacing = 0.0f;

    /// Syncs the lane with the component and empties it.
    void Initialize();
    void Add(IPositionable* item) { internalLane.Add(item); }
    void Remove(IPositionable* item) { internalLane.Remove(item); }
    bool IsAvailable() const { return internalLane.IsAvailable(); }
    const Lane& InternalLane() const { return internalLane; }

    static void Describe(engine::TypeBuilder<LaneBehaviour>& b);

protected:
    void OnFirstFrame() override;

private:
    static void Check(const LaneBehaviour& l, engine::ValidationReport& report);
    void SyncInternalProperties();

    Lane internalLane;
};

}  // namespace Tarvelo::Tankrush
