#pragma once
#include <cstdint>

#include "engine/core/FieldCodec.h"

/// Interface sounds: the value is the clip's index in the sound manager's `uI` list.
enum class SoundEnumUI : int32_t {
    plop_4 = 0,
    Accept = 1,
    acceptGood = 2,
    fd1 = 3,
    bubbleDown = 4,
    bubbleup = 5,
    engranaje = 6,
    MetalHammer = 7,
    Woosh = 8,
    Clay = 9,
    Down = 10,
    TimerBell = 11,
    Counter = 12,
    Up = 13,
};

ENGINE_ENUM_NAMES(SoundEnumUI, "plop_4", "Accept", "acceptGood", "fd1", "bubbleDown", "bubbleup", "engranaje",
                  "MetalHammer", "Woosh", "Clay", "Down", "TimerBell", "Counter", "Up");
