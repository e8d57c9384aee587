/*
 * Turns trigger contacts into events that the rest of the game can subscribe to. World reads the
 * tag and name of what it meets: a crank zone raises one event, while an enemy zone has its number
 * parsed and passed to the event of the hazard found in its name. The events are static, so a
 * subscriber needs no particular World, and the zone's own name records that it has been used.
 * FinishPool only logs what enters it.
 */
#include "games/deepline/World.h"

#include <string>

#include "engine/core/Object.h"
#include "engine/data/Log.h"
#include "engine/physics/Body2D.h"
#include "engine/physics/ContactInfo.h"
#include "engine/physics/Shape2D.h"
#include "games/deepline/ZoneName.h"

namespace Tarvelo::Deepline {

engine::Event<> World::isOnCrankZone;
engine::Event<int32_t> World::jellyfishEvent;
engine::Event<int32_t> World::bombEvent;
engine::Event<int32_t> World::submarineEvent;

int32_t World::GetNumberOfString(std::string_view name) { return ZoneNumber(name); }

void World::Describe(engine::TypeBuilder<World>& b) { b.Validate(&World::Check); }

void World::Check(const World& w, engine::ValidationReport& report) {
    // The body and its trigger are listed before the detector.
    const engine::Object& o = w.GetObject();
    const engine::Body2D* body = o.FindComponent<engine::Body2D>();
    if (!body || body->BodyType() != engine::BodyKind::Kinematic) {
        report.Fail("", "needs a kinematic Body2D on its own object (listed before it), so its trigger meets the static zones");
        return;
    }
    bool trigger = false;
    // One trigger among the object's shapes is enough; other shapes may be solid.
    for (const auto& c : o.Components()) {
        if (const auto* s = dynamic_cast<const engine::Shape2D*>(c.get())) trigger = trigger || s->IsTrigger();
    }
    if (!trigger) report.Fail("", "needs a 2D shape with isTrigger on its own object (listed before it)");
}

void World::IsOnCrankZone() {
    if (isOnCrankZone.HasSubscribers()) isOnCrankZone.Raise();
}
void World::JellyfishEvent(int32_t quantity) {
    if (jellyfishEvent.HasSubscribers()) jellyfishEvent.Raise(quantity);
}
void World::BombEvent(int32_t quantity) {
    if (bombEvent.HasSubscribers()) bombEvent.Raise(quantity);
}
void World::SubmarineEvent(int32_t quantity) {
    if (submarineEvent.HasSubscribers()) submarineEvent.Raise(quantity);
}

void World::OnTriggerBegin(const engine::ContactInfo& contact) {
    const std::string& tag = contact.OtherTag();
    if (tag == "CrankZone") IsOnCrankZone();
    if (tag != "EnemyZone") return;
    const std::string& name = contact.OtherName();
    // "JellyFish-3" raises jellyfishEvent with 3; a matching name without a usable number still
    // raises its event, with 0.
    const int32_t n = GetNumberOfString(name);
    if (name.find("JellyFish") != std::string::npos) JellyfishEvent(n);
    else if (name.find("Bomb") != std::string::npos) BombEvent(n);
    else if (name.find("Submarine") != std::string::npos) SubmarineEvent(n);
    // A zone named "used" matches no hazard at a later contact. "Bomb-2-FinalStage" keeps its
    // name, so it raises bombEvent with 2 at every entry.
    if (name.find("FinalStage") == std::string::npos) {
        if (engine::Object* zone = contact.otherObject) zone->SetName("used");
    }
}

void FinishPool::Describe(engine::TypeBuilder<FinishPool>& b) { (void)b; }

// The prefix takes 8 characters, so names of up to 56 fit without the line growing.
void FinishPool::OnCreate() { line.reserve(64); }

void FinishPool::OnTriggerBegin(const engine::ContactInfo& contact) {
    line.assign("entro a ").append(contact.OtherName());
    engine::Log::Write(line);
}

void TriggerScript::Describe(engine::TypeBuilder<TriggerScript>& b) { (void)b; }

ENGINE_REGISTER_COMPONENT(World, "Tarvelo.Deepline.World");
ENGINE_REGISTER_COMPONENT(FinishPool, "FinishPool");
ENGINE_REGISTER_COMPONENT(TriggerScript, "Tarvelo.Deepline.TriggerScript");

}  // namespace Tarvelo::Deepline
