#pragma once
#include <cstdint>

#include "engine/core/FieldCodec.h"

/// Ambience sounds: the value is the clip's index in the sound manager's `ambient` list.
enum class SoundEnumAmbient : int32_t {
    BubblesInCaveModify = 0,
    Forest2 = 1,
    Road = 2,
};

ENGINE_ENUM_NAMES(SoundEnumAmbient, "BubblesInCaveModify", "Forest2", "Road");
