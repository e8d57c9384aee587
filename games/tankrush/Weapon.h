#pragma once
#include "engine/core/Component.h"
#include "engine/core/Registry.h"
#include "games/tankrush/IWeapon.h"

namespace Tarvelo::Tankrush {

/// The weapon base: shoots (true) without effect, aims and reloads at nothing. Hose replaces all three.
class Weapon : public engine::Component, public IWeapon {
public:
    bool Shoot() override { return true; }
    void Aim(engine::Vec3) override {}
    void Reload() override {}

    static void Describe(engine::TypeBuilder<Weapon>& b);

private:
    void ShootOperation() { Shoot(); }
};

}  // namespace Tarvelo::Tankrush
