/*
 * Keeps a Lane in step with its scene object: Initialize copies position, quantity and spacing
 * into the lane and only then empties it and rebuilds its slots, so later changes to these values
 * wait for the next Initialize.
 */
#include "games/tankrush/LaneBehaviour.h"

#include <string>

#include "engine/core/Object.h"

namespace Tarvelo::Tankrush {

void LaneBehaviour::Describe(engine::TypeBuilder<LaneBehaviour>& b) {
    b.Field("positionQuantity", &LaneBehaviour::positionQuantity);
    b.Field("spacing", &LaneBehaviour::spacing);
    b.Operation("Initialize", &LaneBehaviour::Initialize);
    b.Validate(&LaneBehaviour::Check);
}

void LaneBehaviour::Check(const LaneBehaviour& l, engine::ValidationReport& report) {
    // Zero passes: the lane then has no slots and ignores each Add.
    if (l.positionQuantity < 0) {
        report.Fail("positionQuantity", "must be 0 or more (found " + std::to_string(l.positionQuantity) + ")");
    }
}

void LaneBehaviour::OnFirstFrame() { Initialize(); }

void LaneBehaviour::Initialize() {
    SyncInternalProperties();
    internalLane.Initialize();
}

void LaneBehaviour::SyncInternalProperties() {
    internalLane.SetPosition(GetObject().Position() + engine::Vec3{0.0f, 0.0f, -0.1f});
    internalLane.positionQuantity = static_cast<float>(positionQuantity);
    internalLane.SetSpacing(spacing);
}

ENGINE_REGISTER_COMPONENT(LaneBehaviour, "Tarvelo.Tankrush.LaneBehaviour");

}  // namespace Tarvelo::Tankrush
