#pragma once
#include "engine/math/Vec3.h"

namespace Tarvelo::Tankrush {

/// Anything a lane can place in one of its slots.
class IPositionable {
public:
    virtual ~IPositionable() = default;
    /// The occupant's slot, world units. Called again with the same slot when others move.
    virtual void SetPosition(engine::Vec3 position) = 0;
};

}  // namespace Tarvelo::Tankrush
