#pragma once
#include <cstdint>

#include "engine/core/FieldCodec.h"

namespace Kestro::Tools {

/// Which coordinates a camera shake draws: `_2D` x, y and z; `_3D` x and y, with z held at 0.
enum class ShakeCameraMode : int32_t { _2D = 0, _3D = 1 };

}  // namespace Kestro::Tools

ENGINE_ENUM_NAMES(Kestro::Tools::ShakeCameraMode, "_2D", "_3D");
