#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Registry.h"
#include "engine/events/Delegate.h"
#include "engine/events/Event.h"

namespace Tarvelo::Deepline {

/// The world detector: a trigger on a kinematic body, fixed on the screen, that meets the zones laid
/// out along the moving world before the diver does. A "CrankZone" stops the world (at every entry);
/// a hazard zone ("EnemyZone" named with "JellyFish", "Bomb" or "Submarine", a dash and a number)
/// asks for that many hazards once, and is renamed "used"; final-stage zones keep their names for
/// the diver.
class World : public engine::Component {
public:
    using StopWorldEvent = engine::Delegate<void()>;
    using StopWorldEnemiesEvent = engine::Delegate<void(int32_t)>;
    static engine::Event<> isOnCrankZone;
    static engine::Event<int32_t> jellyfishEvent;
    static engine::Event<int32_t> bombEvent;
    static engine::Event<int32_t> submarineEvent;

    /// The number after the name's dash (0 when there is none or it does not parse).
    static int32_t GetNumberOfString(std::string_view name);

    void IsOnCrankZone();
    void JellyfishEvent(int32_t quantity);
    void BombEvent(int32_t quantity);
    void SubmarineEvent(int32_t quantity);

    static void Describe(engine::TypeBuilder<World>& b);

protected:
    void OnTriggerBegin(const engine::ContactInfo& contact) override;

private:
    static void Check(const World& w, engine::ValidationReport& report);
};

/// Logs "entro a <name>" for whatever enters its trigger.
class FinishPool : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<FinishPool>& b);

protected:
    void OnCreate() override;
    void OnTriggerBegin(const engine::ContactInfo& contact) override;

private:
    std::string line;  // reused, so a report allocates nothing once warm
};

/// A marker on trigger objects; no behaviour.
class TriggerScript : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<TriggerScript>& b);
};

}  // namespace Tarvelo::Deepline
