/*
 * Refuses a leak-repair scene in which a touchable tag sits on an object without its component.
 * CheckUnit first looks for the manager anywhere below the roots and passes the scene if there is
 * none; otherwise it returns the first mismatch as text, or an empty string.
 */
#include "games/valvebash/TouchTargetCheck.h"

#include "engine/scene/SceneLoader.h"
#include "games/valvebash/Breach.h"
#include "games/valvebash/Huachicolero.h"
#include "games/valvebash/ValvebashGameplay.h"

namespace Tarvelo::Valvebash {

namespace {

bool HoldsManager(const engine::Object& o) {
    if (o.FindComponent<ValvebashGameplay>()) return true;
    for (const auto& child : o.Children()) {
        if (HoldsManager(*child)) return true;
    }
    return false;
}

// Tests the object before its children and stops at the first problem, so one load reports one
// stray object even when there are several.
std::string FirstStray(const engine::Object& o) {
    if (o.CompareTag("Enemy") && !o.FindComponent<Huachicolero>()) {
        return o.Path() + ": tagged \"Enemy\" but carries no Tarvelo.Valvebash.Huachicolero; a touch on it would hit nothing";
    }
    if (o.CompareTag("Breach") && !o.FindComponent<Breach>()) {
        return o.Path() + ": tagged \"Breach\" but carries no Tarvelo.Valvebash.Breach; a touch on it would repair nothing";
    }
    for (const auto& child : o.Children()) {
        std::string problem = FirstStray(*child);
        if (!problem.empty()) return problem;
    }
    return {};
}

// The comma expression registers CheckUnit during static initialisation and then yields true; the
// variable exists to give that call a place to run.
const bool kRegistered = (engine::SceneLoader::AddUnitCheck(&TouchTargetCheck::CheckUnit), true);

}  // namespace

std::string TouchTargetCheck::CheckUnit(const std::vector<std::unique_ptr<engine::Object>>& roots) {
    (void)kRegistered;
    bool manager = false;
    for (const auto& r : roots) manager = manager || HoldsManager(*r);
    if (!manager) return {};
    for (const auto& r : roots) {
        std::string problem = FirstStray(*r);
        if (!problem.empty()) return problem;
    }
    return {};
}

}  // namespace Tarvelo::Valvebash
