/*
 * Keeps a tween running by having each completed leg start the opposite one, with the completed
 * loops summed in a static total that the arcade manager resets and checks.
 */
#include "testbed/components/BenchArcadeTweener.h"

#include "engine/animation/Tween.h"
#include "engine/core/Object.h"

namespace bench {

ENGINE_REGISTER_COMPONENT(BenchArcadeTweener, "Bench.ArcadeTweener");

int64_t BenchArcadeTweener::loops = 0;

void BenchArcadeTweener::Describe(engine::TypeBuilder<BenchArcadeTweener>& b) {
    b.Field("offset", &BenchArcadeTweener::offset).Field("duration", &BenchArcadeTweener::duration);
    b.Validate(&BenchArcadeTweener::Check);
}

void BenchArcadeTweener::Check(const BenchArcadeTweener& t, engine::ValidationReport& report) {
    if (!(t.duration > 0.0f)) report.Fail("duration", "must be above 0");
}

void BenchArcadeTweener::OnFirstFrame() {
    home_ = GetObject().LocalPosition();
    StartLeg(true);
}

void BenchArcadeTweener::StartLeg(bool out) {
    // Both targets derive from the stored home position, so errors do not build up over many legs.
    engine::Tween::LocalMove(GetObject(), out ? home_ + offset : home_, duration, engine::Ease::InOutQuad)
        .SetOwner(this)
        .OnComplete([this, out] {
            // Only the return leg completes a loop.
            if (!out) ++loops;
            StartLeg(!out);
        });
}

}  // namespace bench
