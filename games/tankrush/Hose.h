#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "engine/animation/Tween.h"
#include "engine/core/Ref.h"
#include "engine/math/Vec3.h"
#include "framework/tools/FloatValue.h"
#include "games/tankrush/Weapon.h"

namespace engine {
class Line;
class Object;
}  // namespace engine

namespace Tarvelo::Tankrush {

/// An enemy's hose. Shoot launches the connector (`hoseIn`) from `hoseOut` to the aim point in
/// 0.85 s while two handles swing, so the rope, a cubic Bezier curve drawn by the Line on the
/// hose's object, whips out and settles. Once arrived it pumps: the connector follows the aim
/// point, a ripple runs along the rope's width and every `damageFrequency` seconds the shared
/// fuel `tankFuel` loses `damageAmount`. Reload pulls everything back at once.
class Hose : public Weapon {
public:
    enum class State : int32_t { Idle = 0, Pumping = 1, Launching = 2 };

    /// The truck's fuel, the asset the runner manager fills (its `truckFuel`).
    Kestro::Common::FloatValue* tankFuel = nullptr;
    /// Fuel taken at each drain tick.
    float damageAmount = 0.0f;
    /// A drain tick needs more than this many seconds of game time since the last one.
    float damageFrequency = 1.0f;
    /// The rope's start at the enemy and its end, the connector.
    engine::Ref<engine::Object> hoseOut;
    engine::Ref<engine::Object> hoseIn;
    /// Width multiplier of the rope.
    float hoseWidth = 1.0f;
    /// The rope's points, refilled every drawn frame.
    std::vector<engine::Vec3> allRopeSections;
    State state = State::Idle;

    /// Refused (false) while pumping; otherwise launches towards the stored target and shows the rope.
    bool Shoot() override;
    /// Stops every launch of this hose, hides the rope and puts every point back at `hoseOut`.
    void Reload() override;
    /// Stores the target; while pumping the connector goes there at once.
    void Aim(engine::Vec3 _target) override;

    /// (sin(10 x) + 2) / 4: the ripple, within [0.25, 0.75].
    static float CurveFunction(float x);
    engine::Vec3 Target() const { return target; }
    engine::Object* InHandle() const { return inHandle.get(); }
    engine::Object* OutHandle() const { return outHandle.get(); }
    float LastDamage() const { return lastDamage; }

    static void Describe(engine::TypeBuilder<Hose>& b);

protected:
    void OnCreate() override;
    void OnFirstFrame() override;
    void OnUpdate() override;

private:
    static void Check(const Hose& h, engine::ValidationReport& report);
    void MoveConnectorTo(engine::Vec3 _target);
    void DisplayRope();
    void UpdateAnimatedHose();
    float PositionMultiplier() const;
    void Launched() { state = State::Launching; }
    void Arrived(engine::Vec3 at);

    engine::Ref<engine::Line> line;
    float lastDamage = 0.0f;
    engine::Vec3 target{};
    engine::Ref<engine::Object> inHandle;
    engine::Ref<engine::Object> outHandle;
    engine::Tween hoseCapSequence;
    engine::Tween inHandleAnimation;
    engine::Tween outHandleAnimation;
};

}  // namespace Tarvelo::Tankrush
