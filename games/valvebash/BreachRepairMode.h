#pragma once
#include <cstdint>

#include "engine/core/FieldCodec.h"

namespace Tarvelo::Valvebash {

/// How a breach is repaired.
enum class BreachRepairMode : int32_t {
    Touch = 0,  ///< a number of taps
    Hold = 1,   ///< a finger held on it for a time
};

}  // namespace Tarvelo::Valvebash

ENGINE_ENUM_NAMES(Tarvelo::Valvebash::BreachRepairMode, "Touch", "Hold");
