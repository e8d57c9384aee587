/*
 * Launches a rope from an enemy to a target and drains the shared fuel through it. Aim stores the
 * target, so it has to come before Shoot, which starts three tween sequences. The connector's
 * sequence drives the state: its first callback sets Launching and its completion sets Pumping.
 * OnUpdate redraws the rope in both states but ripples and drains only while pumping. Reload
 * cancels the sequences and returns to Idle from any state.
 */
#include "games/tankrush/Hose.h"

#include <cmath>
#include <string>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/render/Line.h"
#include "engine/time/Time.h"
#include "framework/tools/BezierCurve.h"

namespace Tarvelo::Tankrush {

namespace {
constexpr int kRippleKeys = 9;
/// Width factor of the ripple's key k (of 9): narrow at the enemy, full at the truck.
float RippleFactor(int k) { return k < 3 ? 0.25f : (k < 6 ? 0.5f : 1.0f); }
}  // namespace

void Hose::Describe(engine::TypeBuilder<Hose>& b) {
    b.Inherit<Weapon>();
    b.Field("tankFuel", &Hose::tankFuel).Required();
    b.Field("damageAmount", &Hose::damageAmount);
    b.Field("damageFrequency", &Hose::damageFrequency);
    b.Field("hoseOut", &Hose::hoseOut).Required();
    b.Field("hoseIn", &Hose::hoseIn).Required();
    b.Field("hoseWidth", &Hose::hoseWidth);
    b.Validate(&Hose::Check);
}

void Hose::Check(const Hose& h, engine::ValidationReport& report) {
    const engine::Line* l = h.GetObject().FindComponent<engine::Line>();
    if (!l) {
        report.Fail("", "a hose needs a Line on its own object (the rope)");
    } else if (l->Enabled()) {
        report.Fail("", "the hose's Line must start disabled: the rope shows only from the first launch");
    }
}

// The factor 10 makes the ripple repeat about every 0.63 s of game time.
float Hose::CurveFunction(float x) { return (std::sin(10.0f * x) + 2.0f) * 0.25f; }

void Hose::OnCreate() {
    // The handles are made with the hose (not at its first frame, in play), so a pooled enemy's
    // first life makes nothing.
    engine::World& world = engine::World::Current();
    engine::Object& self = GetObject();
    // Each pair carries a pointer to the member, so the assignment at the end of the loop fills
    // inHandle and outHandle themselves.
    for (auto [name, handle] : {std::pair{"In Handle", &inHandle}, std::pair{"Out Handle", &outHandle}}) {
        engine::Object* o = world.CreateObject(name);
        o->SetPosition(self.Position());
        o->SetParent(&self, true);
        *handle = engine::Ref<engine::Object>(o);
    }
    // Room for a whole curve is taken here and in the Line, so refilling the points each frame
    // need not allocate.
    allRopeSections.reserve(Kestro::Tools::BezierCurve::kPointCount);
    if (engine::Line* l = FindComponent<engine::Line>()) {
        l->widthCurve.keys.reserve(kRippleKeys);
        l->points.reserve(Kestro::Tools::BezierCurve::kPointCount);
    }
}

void Hose::OnFirstFrame() {
    line = engine::Ref<engine::Line>(FindComponent<engine::Line>());
    if (engine::Line* l = line.get()) {
        l->widthMultiplier = hoseWidth;
    }
}

void Hose::OnUpdate() {
    if (state == State::Idle) return;
    if (state == State::Pumping) {
        if (engine::Object* cap = hoseIn.get()) cap->SetPosition(target);
        UpdateAnimatedHose();
    }
    // Drawn after the connector has moved, so the rope ends at this frame's target.
    DisplayRope();
    const float now = static_cast<float>(engine::Time::GameTime());
    // lastDamage is kept across launches, so a hose that arrives long after its last drain takes
    // fuel in its first pumping update: with a frequency of 1 s, a last drain at 12.0 and arrival
    // at 20.0, it drains at once. At most one drain happens per update, however long the frame
    // was.
    if (state == State::Pumping && now - lastDamage > damageFrequency) {
        if (tankFuel) tankFuel->Value -= damageAmount;
        lastDamage = now;
    }
}

// A target given during a launch is only stored: the connector finishes its flight to the old
// point, and the next pumping update moves it to the new one.
void Hose::Aim(engine::Vec3 _target) {
    target = _target;
    if (state == State::Pumping) {
        if (engine::Object* cap = hoseIn.get()) cap->SetPosition(_target);
    }
}

bool Hose::Shoot() {
    if (state == State::Pumping) return false;
    MoveConnectorTo(target);
    if (engine::Line* l = line.get()) l->SetEnabled(true);
    return true;
}

void Hose::Reload() {
    // Every sequence this hose started, a second launch's too: none may complete into Pumping later.
    engine::Tween::KillAll(this);
    hoseCapSequence = inHandleAnimation = outHandleAnimation = engine::Tween{};
    state = State::Idle;
    if (engine::Line* l = line.get()) l->SetEnabled(false);
    engine::Object* out = hoseOut.get();
    if (!out) return;
    // Must come before the position is read, since the connector and both handles are then
    // gathered at the place hoseOut returns to.
    out->SetLocalPosition({});
    const engine::Vec3 o = out->Position();
    for (engine::Object* p : {hoseIn.get(), inHandle.get(), outHandle.get()}) {
        if (p) p->SetPosition(o);
    }
}

// Mirrors the sideways swing, so the rope first bulges away from the middle of the road: 0.1 * m
// is -0.1 at x < 0 and +0.1 otherwise.
float Hose::PositionMultiplier() const { return GetObject().Position().x < 0.0f ? -1.0f : 1.0f; }

void Hose::Arrived(engine::Vec3 at) {
    if (engine::Object* cap = hoseIn.get()) cap->SetPosition(at);
    state = State::Pumping;
}

// Needs all four objects; if one is missing, nothing starts and the state stays as it was. The
// target is captured by value, so a later Aim does not bend a running flight.
void Hose::MoveConnectorTo(engine::Vec3 T) {
    engine::Object* out = hoseOut.get();
    engine::Object* cap = hoseIn.get();
    engine::Object* in = inHandle.get();
    engine::Object* outH = outHandle.get();
    if (!out || !cap || !in || !outH) return;
    const engine::Vec3 O = out->Position();
    const float m = PositionMultiplier();
    // The handles begin at the two ends of the rope, so the curve starts out straight.
    outH->SetPosition(O);
    in->SetPosition(cap->Position());
    using engine::Tween;
    using V = engine::Vec3;
    // The owner set on each sequence is what lets Reload stop them all with one KillAll.
    hoseCapSequence = Tween::Sequence(cap).SetOwner(this);
    hoseCapSequence.AppendCallback([this] { Launched(); })
        .Append(Tween::Move(*cap, O + V{0.003f, 0.02f, 0.0f}, 0.05f))
        .Append(Tween::Move(*cap, O + V{0.1f * m, 0.05f, 0.0f}, 0.3f))
        .Append(Tween::Move(*cap, T, 0.5f))
        .OnComplete([this, T] { Arrived(T); });
    // The handles take 0.6 s and 0.3 s against the connector's 0.85 s, so the curve's shape has
    // settled before the connector arrives.
    inHandleAnimation = Tween::Sequence(in).SetOwner(this);
    inHandleAnimation.Append(Tween::Move(*in, O + V{0.1f * m, 0.05f, 0.0f}, 0.2f))
        .Append(Tween::Move(*in, O + V{-0.1f * m, 0.1f, -0.2f}, 0.2f))
        .Append(Tween::Move(*in, T + V{0.0f, 0.3f, -0.1f}, 0.2f));
    outHandleAnimation = Tween::Sequence(outH).SetOwner(this);
    outHandleAnimation.Append(Tween::Move(*outH, O + V{0.1f * m, 0.05f, -0.2f}, 0.2f))
        .Append(Tween::Move(*outH, O + V{0.0f, 0.3f, -0.1f}, 0.1f));
}

void Hose::DisplayRope() {
    engine::Object* out = hoseOut.get();
    engine::Object* cap = hoseIn.get();
    engine::Object* in = inHandle.get();
    engine::Object* outH = outHandle.get();
    engine::Line* l = line.get();
    if (!out || !cap || !in || !outH || !l) return;
    // Order matters: start, the handle near the start, the handle near the end, end. Swapping the
    // handles would cross the curve over itself.
    Kestro::Tools::BezierCurve::GetBezierCurve(out->Position(), outH->Position(), in->Position(), cap->Position(),
                                               allRopeSections);
    l->points.assign(allRopeSections.begin(), allRopeSections.end());
}

void Hose::UpdateAnimatedHose() {
    engine::Line* l = line.get();
    if (!l) return;
    // The width curve is replaced in place: nine keys, written over last frame's (no allocation).
    std::vector<engine::Vec2>& keys = l->widthCurve.keys;
    keys.resize(kRippleKeys);
    const float t = static_cast<float>(engine::Time::GameTime());
    for (int k = 0; k < kRippleKeys; ++k) {
        const float u = 0.125f * static_cast<float>(k);
        // Adding the time to u makes the ripple run from the truck towards the enemy. At t = 0,
        // key 4 has u = 0.5, a curve value of about 0.26 and a factor of 0.5, so its width is
        // about 0.13 before the multiplier.
        keys[static_cast<size_t>(k)] = {u, CurveFunction(t + u) * RippleFactor(k)};
    }
}

ENGINE_REGISTER_COMPONENT(Hose, "Tarvelo.Tankrush.Hose");

}  // namespace Tarvelo::Tankrush
