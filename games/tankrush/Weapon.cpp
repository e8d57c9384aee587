/*
 * Exposes Shoot and Reload as named operations; ShootOperation drops Shoot's bool and reaches a
 * subclass's override.
 */
#include "games/tankrush/Weapon.h"

namespace Tarvelo::Tankrush {

void Weapon::Describe(engine::TypeBuilder<Weapon>& b) {
    b.Operation("Shoot", &Weapon::ShootOperation);
    b.Operation("Reload", &Weapon::Reload);
}

ENGINE_REGISTER_COMPONENT(Weapon, "Tarvelo.Tankrush.Weapon");

}  // namespace Tarvelo::Tankrush
