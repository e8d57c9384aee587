#pragma once
#include <cstdint>

#include "engine/core/FieldCodec.h"

/// Music: the value is the clip's index in the sound manager's `music` list.
enum class SoundEnumMusic : int32_t {
    Man_Down = 0,
    bensound_deepblue_recortado = 1,
    bensound_happyrock = 2,
    Rich_music = 3,
};

ENGINE_ENUM_NAMES(SoundEnumMusic, "Man_Down", "bensound_deepblue_recortado", "bensound_happyrock", "Rich_music");
