#pragma once
#include <cstdint>

#include "engine/core/FieldCodec.h"
#include "engine/core/Registry.h"

namespace engine {
class ObjectTemplate;
}

namespace Tarvelo::Valvebash {

/// Stored settings of one kind of thief (assets/data/<name>.json): its active time, its hits and
/// its template. Kept for the people editing the data; the game itself reads the templates.
class HuachicoleroProfile : public engine::Asset {
public:
    /// Hits needed to defeat this kind.
    int32_t hitsToBeDefeated = 3;
    /// The thief's template.
    const engine::ObjectTemplate* template_ = nullptr;

    /// Seconds this kind stays out.
    float ActiveTime() const { return activeTime; }
    /// Hooks of a whac-a-mole enemy; a profile does nothing with them.
    void ShownCallback() {}
    void GetHitted() {}

    static void Describe(engine::TypeBuilder<HuachicoleroProfile>& b);

private:
    float activeTime = 2.0f;
};

}  // namespace Tarvelo::Valvebash
