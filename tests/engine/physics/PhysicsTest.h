#pragma once
#include <string>

#include "engine/core/World.h"
#include "engine/physics/BoxShape2D.h"
#include "engine/physics/CircleShape2D.h"
#include "engine/physics/Body2D.h"
#include "tests/engine/physics/ContactProbe.h"
#include "tests/support/EngineFixture.h"

namespace physics_test {

/// A headless engine with helpers that build physics objects inactive, configure them and then
/// switch them on (so bodies and shapes are made once, with their final settings).
class PhysicsTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        ContactProbe::Heard().clear();
    }

public:
    /// An inactive object at a position; switch it on when configured.
    engine::Object* Make(const std::string& name, engine::Vec3 position) {
        engine::Object* o = World().CreateObject(name);
        o->Switch(false);
        o->SetPosition(position);
        return o;
    }
    static engine::BoxShape2D* Box(engine::Object* o, engine::Vec2 size, bool trigger = false) {
        auto* c = o->AttachComponent<engine::BoxShape2D>();
        c->SetSize(size);
        c->SetTrigger(trigger);
        return c;
    }
    static engine::CircleShape2D* Circle(engine::Object* o, float radius, bool trigger = false) {
        auto* c = o->AttachComponent<engine::CircleShape2D>();
        c->SetRadius(radius);
        c->SetTrigger(trigger);
        return c;
    }
    static engine::Body2D* Body(engine::Object* o, engine::BodyKind type, float gravityScale = 1.0f) {
        auto* rb = o->AttachComponent<engine::Body2D>();
        rb->SetBodyType(type);
        rb->SetGravityScale(gravityScale);
        return rb;
    }
    static ContactProbe* Probe(engine::Object* o) {
        auto* p = o->AttachComponent<ContactProbe>();
        p->label = o->Name();
        return p;
    }
};

}  // namespace physics_test
