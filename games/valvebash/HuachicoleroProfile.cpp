/*
 * Registers an asset of plain thief settings and binds its fields to their stored names; the two
 * operations have empty bodies, so calling them changes nothing in the profile.
 */
#include "games/valvebash/HuachicoleroProfile.h"

namespace Tarvelo::Valvebash {

void HuachicoleroProfile::Describe(engine::TypeBuilder<HuachicoleroProfile>& b) {
    b.Field("activeTime", &HuachicoleroProfile::activeTime);
    b.Field("hitsToBeDefeated", &HuachicoleroProfile::hitsToBeDefeated);
    b.Field("template", &HuachicoleroProfile::template_);
    b.Operation("ShownCallback", &HuachicoleroProfile::ShownCallback);
    b.Operation("GetHitted", &HuachicoleroProfile::GetHitted);
}

ENGINE_REGISTER_ASSET(HuachicoleroProfile, "Tarvelo.Valvebash.HuachicoleroProfile");

}  // namespace Tarvelo::Valvebash
