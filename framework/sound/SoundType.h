#pragma once
#include <cstdint>

#include "engine/core/FieldCodec.h"

namespace Kestro::Sound {

/// The four channels of the sound manager, one per kind of sound.
enum class SoundType : int32_t { Ambient = 0, Music = 1, SFX = 2, UI = 3 };

}  // namespace Kestro::Sound

ENGINE_ENUM_NAMES(Kestro::Sound::SoundType, "Ambient", "Music", "SFX", "UI");
