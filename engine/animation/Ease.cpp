/*
 * Computes each easing curve from a closed formula, with no state between calls. The ends are
 * settled before the switch, so the formulas see only fractions strictly between 0 and 1.
 */
#include "engine/animation/Ease.h"

#include <cmath>
#include <numbers>

namespace engine {

namespace {
constexpr float kBack = 1.70158f;           // the usual overshoot of the back eases
constexpr float kBackInOut = kBack * 1.525f;
constexpr float kHalfPi = std::numbers::pi_v<float> * 0.5f;
}  // namespace

float EaseValue(Ease ease, float t) {
    // The negated test catches NaN, which t <= 0.0f would let through.
    if (!(t > 0.0f)) return 0.0f;  // also NaN
    if (t >= 1.0f) return 1.0f;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return t * (2.0f - t);
        case Ease::InOutQuad:
            return t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * (1.0f - t) * (1.0f - t);
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic: {
            const float u = 1.0f - t;
            return 1.0f - u * u * u;
        }
        case Ease::InOutCubic: {
            if (t < 0.5f) return 4.0f * t * t * t;
            // u falls from 1 to 0 over the second half; t = 0.75 gives u = 0.5 and 0.9375.
            const float u = 2.0f - 2.0f * t;
            return 1.0f - u * u * u * 0.5f;
        }
        case Ease::InSine:
            return 1.0f - std::cos(t * kHalfPi);
        case Ease::OutSine:
            return std::sin(t * kHalfPi);
        case Ease::InOutSine:
            return 0.5f * (1.0f - std::cos(t * std::numbers::pi_v<float>));
        case Ease::InBack:
            // Negative until t passes kBack / (kBack + 1), about 0.63: the pull back before the
            // move.
            return t * t * ((kBack + 1.0f) * t - kBack);
        case Ease::OutBack: {
            const float u = t - 1.0f;
            return 1.0f + u * u * ((kBack + 1.0f) * u + kBack);
        }
        case Ease::InOutBack: {
            if (t < 0.5f) {
                const float u = 2.0f * t;
                return 0.5f * u * u * ((kBackInOut + 1.0f) * u - kBackInOut);
            }
            // u runs from -1 to 0, so both halves meet at 0.5 when t = 0.5.
            const float u = 2.0f * t - 2.0f;
            return 0.5f * (u * u * ((kBackInOut + 1.0f) * u + kBackInOut) + 2.0f);
        }
    }
    // Reached only by a value outside the enumerators, which then runs linearly.
    return t;
}

}  // namespace engine
