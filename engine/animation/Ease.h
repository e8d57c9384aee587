#pragma once
#include <cstdint>

#include "engine/core/FieldCodec.h"

namespace engine {

/// How a tween runs from its start to its end value: the curve over its time fraction.
/// OutQuad is the default of every tween.
enum class Ease : uint8_t {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InSine,
    OutSine,
    InOutSine,
    InBack,
    OutBack,
    InOutBack,
};

/// The eased fraction for a time fraction t (clamped to 0..1). Every ease maps 0 to 0 and 1 to 1;
/// the back eases overshoot in between (OutBack peaks about 1.1 near t = 0.6).
float EaseValue(Ease ease, float t);

}  // namespace engine

ENGINE_ENUM_NAMES(engine::Ease, "Linear", "InQuad", "OutQuad", "InOutQuad", "InCubic", "OutCubic", "InOutCubic",
                  "InSine", "OutSine", "InOutSine", "InBack", "OutBack", "InOutBack");
