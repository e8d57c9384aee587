#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Registry.h"

namespace bench {

/// The small behaviour of a pooled arcade enemy: counts its per-frame steps and the trigger
/// areas it enters, and keeps how long it has been out and which area holds it.
class BenchArcadeEnemy : public engine::Component {
public:
    /// Per-frame steps of every enemy since the counters were reset.
    static int64_t steps;
    /// Trigger areas entered by every enemy since the counters were reset.
    static int64_t enters;
    static void ResetCounters();

    /// Which of the four kinds this is (0 to 3), from the template.
    int32_t kind = 0;
    /// The area that holds it while shown, -1 while hidden (set by the manager).
    int32_t area = -1;
    /// Seconds since it was last shown.
    float outFor = 0.0f;

    static void Describe(engine::TypeBuilder<BenchArcadeEnemy>& b);
    void OnTriggerBegin(const engine::ContactInfo& contact) override;

protected:
    void OnEnable() override;
    void OnUpdate() override;
};

}  // namespace bench
