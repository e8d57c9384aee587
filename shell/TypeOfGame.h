#pragma once
#include <cstdint>

#include "engine/core/FieldCodec.h"

namespace Tarvelo::Common {

/// The games of the main-menu wheel. The value is the card's index in the menu's list and the
/// wheel's rest angle over 120 degrees; Credits is declared for scene data and never chosen by a turn.
enum class TypeOfGame : int32_t {
    Tarvelo = 0,
    Tankrush = 1,
    Deepline = 2,
    Credits = 3,
};

}  // namespace Tarvelo::Common

ENGINE_ENUM_NAMES(Tarvelo::Common::TypeOfGame, "Tarvelo", "Tankrush", "Deepline", "Credits");
