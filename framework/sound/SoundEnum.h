#pragma once
#include <cstdint>

#include "engine/core/FieldCodec.h"

/// Every sound in one list: the ambience, music, effect and interface names in that order, 0 to 40.
/// A value is the per-kind value plus the kind's offset (ambience 0, music 3, effects 7, interface 27);
/// the sound manager maps it by the lengths of its clip lists.
enum class SoundEnum : int32_t {
    // Ambience
    BubblesInCaveModify = 0,
    Forest2 = 1,
    Road = 2,
    // Music
    Man_Down = 3,
    bensound_deepblue_recortado = 4,
    bensound_happyrock = 5,
    Rich_music = 6,
    // Effects
    bubblingModify = 7,
    evilLaugh = 8,
    golpeTierra = 9,
    fuente = 10,
    RealisticPunch = 11,
    Whale2 = 12,
    GlassCrash = 13,
    electric3 = 14,
    WaterMovement = 15,
    Ground = 16,
    Splash = 17,
    valvula = 18,
    VoiceMaleHurt = 19,
    Explotion = 20,
    TonoMarimba1 = 21,
    TonoMarimba2 = 22,
    TonoMarimba3 = 23,
    TonoMarimba4 = 24,
    TonoMarimba5 = 25,
    TonoMarimba6 = 26,
    // Interface
    plop_4 = 27,
    Accept = 28,
    acceptGood = 29,
    fd1 = 30,
    bubbleDown = 31,
    bubbleup = 32,
    engranaje = 33,
    MetalHammer = 34,
    Woosh = 35,
    Clay = 36,
    Down = 37,
    TimerBell = 38,
    Counter = 39,
    Up = 40,
};

ENGINE_ENUM_NAMES(SoundEnum, "BubblesInCaveModify", "Forest2", "Road", "Man_Down", "bensound_deepblue_recortado",
                  "bensound_happyrock", "Rich_music", "bubblingModify", "evilLaugh", "golpeTierra", "fuente",
                  "RealisticPunch", "Whale2", "GlassCrash", "electric3", "WaterMovement", "Ground", "Splash",
                  "valvula", "VoiceMaleHurt", "Explotion", "TonoMarimba1", "TonoMarimba2", "TonoMarimba3",
                  "TonoMarimba4", "TonoMarimba5", "TonoMarimba6", "plop_4", "Accept", "acceptGood", "fd1",
                  "bubbleDown", "bubbleup", "engranaje", "MetalHammer", "Woosh", "Clay", "Down", "TimerBell",
                  "Counter", "Up");
