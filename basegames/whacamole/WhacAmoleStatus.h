#pragma once
#include <cstdint>

#include "engine/core/FieldCodec.h"

namespace Kestro::BaseGames::WhacAmole {

/// Where the whac-a-mole base game stands.
enum class WhacAmoleStatus : int32_t {
    Off = 0,      ///< not started yet, or over
    Playing = 1,  ///< a wave is running; enemies are released
    Break = 2,    ///< pause between two waves; nothing is released
};

}  // namespace Kestro::BaseGames::WhacAmole

ENGINE_ENUM_NAMES(Kestro::BaseGames::WhacAmole::WhacAmoleStatus, "Off", "Playing", "Break");
