#pragma once
#include "engine/math/Vec3.h"

namespace Tarvelo::Tankrush {

/// What an enemy attacks with.
class IWeapon {
public:
    virtual ~IWeapon() = default;
    /// Starts a shot; true when one started.
    virtual bool Shoot() = 0;
    /// Pulls the weapon back in at once.
    virtual void Reload() = 0;
    /// The point to shoot at, world units.
    virtual void Aim(engine::Vec3 target) = 0;
};

}  // namespace Tarvelo::Tankrush
