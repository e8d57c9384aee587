/*
 * Numbers the twenty effect clips from 0 to 19 and gives each number a printable name, which the
 * sound manager uses in its log lines.
 */
#pragma once
#include <cstdint>

#include "engine/core/FieldCodec.h"

/// Effects: the value is the clip's index in the sound manager's `sFX` list.
enum class SoundEnumSFX : int32_t {
    bubblingModify = 0,
    evilLaugh = 1,
    golpeTierra = 2,
    fuente = 3,
    RealisticPunch = 4,
    Whale2 = 5,
    GlassCrash = 6,
    electric3 = 7,
    WaterMovement = 8,
    Ground = 9,
    Splash = 10,
    valvula = 11,
    VoiceMaleHurt = 12,
    Explotion = 13,
    TonoMarimba1 = 14,
    TonoMarimba2 = 15,
    TonoMarimba3 = 16,
    TonoMarimba4 = 17,
    TonoMarimba5 = 18,
    TonoMarimba6 = 19,
};

// Names are found by position, so they must keep the order of the values: Splash is 10 and its
// name is the eleventh.
ENGINE_ENUM_NAMES(SoundEnumSFX, "bubblingModify", "evilLaugh", "golpeTierra", "fuente", "RealisticPunch", "Whale2",
                  "GlassCrash", "electric3", "WaterMovement", "Ground", "Splash", "valvula", "VoiceMaleHurt",
                  "Explotion", "TonoMarimba1", "TonoMarimba2", "TonoMarimba3", "TonoMarimba4", "TonoMarimba5",
                  "TonoMarimba6");
