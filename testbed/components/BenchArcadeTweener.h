#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Registry.h"
#include "engine/math/Vec3.h"

namespace bench {

/// Moves its object back and forth for ever: a tween out by `offset`, then one back, each
/// `duration` seconds and started from the completion of the one before. Counts the loops.
class BenchArcadeTweener : public engine::Component {
public:
    /// Completed loops (out and back) of every tweener since the counters were reset.
    static int64_t loops;

    /// How far the object goes from where it starts (local position).
    engine::Vec3 offset{1.0f, 0.0f, 0.0f};
    /// Seconds of one leg, out or back.
    float duration = 0.5f;

    static void Describe(engine::TypeBuilder<BenchArcadeTweener>& b);

protected:
    void OnFirstFrame() override;

private:
    static void Check(const BenchArcadeTweener& t, engine::ValidationReport& report);
    void StartLeg(bool out);

    engine::Vec3 home_{};
};

}  // namespace bench
