/*
 * Checks how Body2D objects behave over whole frames: falling, spinning, impulses, locks, sleep,
 * the time scale, which body a shape belongs to, and setup from scene text. Objects are built
 * inactive with the fixture helpers, or instantiated from a template in the scene-data case, then
 * switched on and stepped with Frames(n) before their pose or velocity is read back. A step is
 * 1/60 s, so the expected numbers follow from step counts. Only the time-scale case reads the
 * shared ContactProbe log, which the fixture's SetUp empties before each test.
 */
#include <memory>
#include <string>

#include "engine/physics/BoxShape3D.h"
#include "engine/physics/CapsuleShape2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/PolygonShape2D.h"
#include "engine/scene/SceneLoader.h"
#include "tests/engine/physics/PhysicsTest.h"

using engine::Object;
using engine::Physics2D;
using engine::Body2D;
using engine::BodyLocks;
using engine::BodyKind;
using engine::Vec2;
using engine::Vec3;

namespace {

class PhysicsBodies : public physics_test::PhysicsTest {
protected:
    // Body and circle are attached while the object is still switched off, so the physics side is
    // made once with the final kind, gravity scale and radius. The radius is 0.5, which other
    // cases rely on for their distances.
    Body2D* Ball(const std::string& name, Vec3 at, float gravityScale = 1.0f) {
        Object* o = Make(name, at);
        Body2D* rb = Body(o, BodyKind::Dynamic, gravityScale);
        Circle(o, 0.5f);
        o->Switch(true);
        return rb;
    }
    // The box is 1 high and centred at y = -1, so its top lies at -0.5: a Ball placed at the
    // origin rests on it from the start.
    Object* Ground() {
        Object* g = Make("Ground", {0, -1, 0});
        Box(g, {20, 1});
        g->Switch(true);
        return g;
    }
};

TEST_F(PhysicsBodies, FallUnderGravityAndWriteThePoseBack) {
    Body2D* ball = Ball("Ball", {1, 0, 3});
    Body2D* floating = Ball("Floating", {4, 0, 0}, 0.0f);
    Body2D* spinner = Ball("Spinner", {-4, 0, 0}, 0.0f);
    spinner->GetObject().SetLocalAngles({0, 180, 0});  // mirrored: the mirror stays while it turns
    // Without damping the speed must still read 90 degrees per second after one second, which
    // makes the turn exactly a quarter.
    spinner->SetAngularDamping(0.0f);
    spinner->SetAngularVelocity(90.0f);
    Frames(60);
    EXPECT_NEAR(spinner->AngularVelocity(), 90.0f, 1e-2f);
    const Vec3 spun = spinner->GetObject().Rotation().Rotate({1, 0, 0});
    EXPECT_NEAR(spun.x, 0.0f, 1e-3f);  // the x axis turned a quarter, counter-clockwise, from -x
    EXPECT_NEAR(spun.y, -1.0f, 1e-3f);
    // One second of semi-implicit Euler steps: v = -9.81, y = -9.81 * (60 * 61 / 2) / 3600.
    EXPECT_NEAR(ball->Velocity().y, -9.81f, 1e-3f);
    EXPECT_NEAR(ball->GetObject().Position().y, -4.987f, 1e-2f);
    EXPECT_EQ(ball->GetObject().Position().x, 1.0f);
    EXPECT_EQ(ball->GetObject().Position().z, 3.0f);  // depth is the object's own
    EXPECT_EQ(floating->GetObject().Position(), Vec3(4, 0, 0));
    EXPECT_TRUE(floating->IsAwake());  // placed by code: never put to sleep
}

TEST_F(PhysicsBodies, ImpulsesAndForcesScaleWithMass) {
    Body2D* rb = Ball("Diver", {0, 0, 0}, 0.0f);
    rb->SetMass(2.0f);
    rb->AddImpulse({3, 8});
    EXPECT_NEAR(rb->Velocity().x, 1.5f, 1e-5f);
    EXPECT_NEAR(rb->Velocity().y, 4.0f, 1e-5f);
    // Clears the impulse's velocity so that the next check measures the force alone.
    rb->SetVelocity({0, 0});
    rb->AddForce({120, 0});  // 60 units/s² for one step of 1/60 s
    Frames(1);
    EXPECT_NEAR(rb->Velocity().x, 1.0f, 1e-4f);
}

TEST_F(PhysicsBodies, ConstraintsHoldReleaseAndHoldVertically) {
    Body2D* rb = Ball("Diver", {0, 0, 0});
    rb->SetConstraints(BodyLocks::LockAll);
    // The lock is set before the impulse, so this also shows that an impulse cannot move a fully
    // locked body later.
    rb->AddImpulse({3, 8});
    Frames(30);
    EXPECT_EQ(rb->GetObject().Position(), Vec3(0, 0, 0));  // held: gravity and impulses do nothing

    rb->SetConstraints(BodyLocks::LockY);
    // Two units per second for 30 steps is half a second, hence x = 1. Gravity still applies to
    // this body, so y staying at exactly 0 is the work of the lock.
    rb->SetVelocity({2, 0});
    Frames(30);
    EXPECT_NEAR(rb->GetObject().Position().x, 1.0f, 1e-3f);  // vertically held: slides sideways only
    EXPECT_EQ(rb->GetObject().Position().y, 0.0f);

    // Moved by code while held: it stays where it was put.
    rb->GetObject().SetPosition({-1.1f, -3.4f, 0});
    Frames(10);
    EXPECT_NEAR(rb->GetObject().Position().y, -3.4f, 1e-6f);

    // Replacing LockY frees both axes and keeps only rotation held. Ten steps from rest fall 9.81
    // * 55 / 3600, about 0.15, so y goes from -3.4 to about -3.55, just past the limit tested.
    rb->SetConstraints(BodyLocks::LockRotation);
    Frames(10);
    EXPECT_LT(rb->GetObject().Position().y, -3.5f);  // released: falls again
    EXPECT_EQ(rb->AngularVelocity(), 0.0f);
}

TEST_F(PhysicsBodies, TeleportWakesASleepingBodyBeforeTheNextStep) {
    Ground();
    Body2D* ball = Ball("Ball", {0, 0, 0});
    Frames(120);
    // Asserted rather than expected, because waking proves nothing unless the two seconds of rest
    // really put the body to sleep.
    ASSERT_FALSE(ball->IsAwake());
    ball->GetObject().SetPosition({0, 5, 0});
    Frames(1);
    EXPECT_TRUE(ball->IsAwake());
    EXPECT_LT(ball->GetObject().Position().y, 5.0f);
    // A single step from rest falls 9.81 / 3600, about 0.003, which gives the narrow window
    // between 4.99 and 5.
    EXPECT_GT(ball->GetObject().Position().y, 4.99f);  // fell from where it was put, not from the ground
}

TEST_F(PhysicsBodies, NoStepAtTimeScaleZero) {
    Body2D* ball = Ball("Ball", {0, 0, 0});
    // The zone's top is at -0.55 and the ball's lowest point at -0.5, so they start 0.05 apart.
    // Ten running steps fall about 0.15 and close the gap, while a paused world must leave it open
    // and the log empty.
    Object* zone = Make("Zone", {0, -0.6f, 0});
    Box(zone, {1, 0.1f}, true);
    Probe(zone);
    zone->Switch(true);
    engine::Time::SetTimeScale(0.0f);
    Frames(30);
    EXPECT_EQ(ball->GetObject().Position(), Vec3(0, 0, 0));
    EXPECT_TRUE(physics_test::ContactProbe::Heard().empty());
    engine::Time::SetTimeScale(1.0f);
    Frames(10);
    EXPECT_LT(ball->GetObject().Position().y, 0.0f);
    EXPECT_FALSE(physics_test::ContactProbe::Heard().empty());
}

TEST_F(PhysicsBodies, BodiesAreMadeOnceAndShapesJoinTheNearestBodyAbove) {
    engine::PhysicsSystem* physics = engine::PhysicsSystem::Current();
    ASSERT_NE(physics, nullptr);
    Object* hero = Make("Hero", {0, 0, 0});
    Body2D* rb = Body(hero, BodyKind::Dynamic);
    Object* feet = World().CreateObject("Feet", hero);
    feet->SetLocalPosition({0, -1, 0});
    // The sensor sits on a child without a Body2D, so it has to find the one on Hero, its parent.
    auto* sensor = Circle(feet, 0.25f, true);
    hero->Switch(true);
    EXPECT_EQ(sensor->AttachedBody(), rb);
    // The count is compared after stepping and again after switching off and on, to catch bodies
    // being made a second time or left behind.
    const int bodies = physics->BodyCount();
    Frames(30);
    EXPECT_EQ(physics->BodyCount(), bodies);
    // The child's shape falls with the body.
    EXPECT_EQ(&Physics2D::OverlapPoint(feet->Position().xy())->GetObject(), feet);
    hero->Switch(false);
    hero->Switch(true);
    EXPECT_EQ(physics->BodyCount(), bodies);
    // Moved out from under the body: it gets one of its own and stays where it was put.
    feet->SetParent(nullptr);
    // A change of parent is given one frame to take effect before it is checked, unlike the added
    // Body2D further down, which is checked at once.
    Frames(1);
    // Null means that no Body2D component stands on the object or above it; the shape is still
    // found by queries, as the checks below show.
    EXPECT_EQ(sensor->AttachedBody(), nullptr);
    const Vec3 left = feet->Position();
    Frames(10);
    EXPECT_EQ(feet->Position(), left);
    EXPECT_EQ(&Physics2D::OverlapPoint(left.xy())->GetObject(), feet);
    // A body added later takes over the shapes below it.
    Object* crate = Make("Crate", {5, 0, 0});
    auto* box = Box(crate, {1, 1});
    crate->Switch(true);
    EXPECT_EQ(box->AttachedBody(), nullptr);
    auto* crateBody = crate->AttachComponent<Body2D>();
    EXPECT_EQ(box->AttachedBody(), crateBody);
    Frames(10);
    EXPECT_LT(crate->Position().y, 0.0f);
    // A shape whose parent is moved under a body joins it, however long it stood alone.
    Object* holder = Make("Holder", {-5, 0, 0});
    auto* grip = Circle(World().CreateObject("Grip", holder), 0.25f, true);
    holder->Switch(true);
    Frames(10);
    EXPECT_EQ(grip->AttachedBody(), nullptr);
    // Grip is now two levels below the body, under a Holder that has none, so the search must go
    // on past the direct parent.
    holder->SetParent(crate);
    Frames(1);
    EXPECT_EQ(grip->AttachedBody(), crateBody);
}

TEST_F(PhysicsBodies, SceneDataConfiguresBodiesAndShapes) {
    const char* text = R"({ "objects": [ { "name": "Hazard", "position": [1, 2, 0], "components": [
        { "type": "Body2D", "bodyType": "Kinematic", "gravityScale": 0, "mass": 3, "lockRotation": true,
          "velocity": [1, 0], "simulated": true },
        { "type": "CapsuleShape2D", "size": [1, 2], "direction": "Vertical", "isTrigger": true, "offset": [0, 0.5] },
        { "type": "PolygonShape2D", "points": [[0, 0], [2, 0], [2, 2], [1, 1], [0, 2]] },
        { "type": "BoxShape3D", "center": [0, 0, 0], "size": [1, 1, 1] } ] } ] })";
    std::string error;
    std::unique_ptr<engine::SceneData> data = engine::SceneLoader::ParseScene("physics", "physics.json", text, error);
    ASSERT_TRUE(data) << error;
    // The template is filled by hand from the first parsed root. Its file name matters on failure:
    // the log line is expected to start with it, followed by the object's name.
    engine::ObjectTemplate tmpl;
    tmpl.name = "Hazard";
    tmpl.file = "physics.json";
    tmpl.root = data->roots[0];
    Object* o = World().Instantiate(tmpl);
    ASSERT_NE(o, nullptr);
    auto* rb = o->FindComponent<Body2D>();
    EXPECT_EQ(rb->BodyType(), BodyKind::Kinematic);
    EXPECT_EQ(rb->Mass(), 3.0f);
    EXPECT_TRUE(rb->LockRotation());
    auto* capsule = o->FindComponent<engine::CapsuleShape2D>();
    EXPECT_TRUE(capsule->IsTrigger());
    EXPECT_EQ(capsule->AttachedBody(), rb);
    // The object stands at (1, 2) and the offset lifts the capsule's centre to (1, 2.5). With
    // radius 0.5 the top cap is centred on (1, 3), so this point is 0.4 away from it and inside.
    EXPECT_TRUE(capsule->OverlapPoint({1, 3.4f}));   // the round top end, 0.5 above the centre
    // It lies within the capsule's bounding box but about 0.64 from the cap's centre, so a shape
    // treated as a plain box would fail here.
    EXPECT_FALSE(capsule->OverlapPoint({1.45f, 3.45f}));
    auto* polygon = o->FindComponent<engine::PolygonShape2D>();
    EXPECT_TRUE(polygon->OverlapPoint({1.5f, 3.5f}));  // inside the right prong
    // Shifted by the object's position, the notch has its tip at (2, 3) and opens upwards, so a
    // convex hull of the points would wrongly contain this one.
    EXPECT_FALSE(polygon->OverlapPoint({2, 3.5f}));    // in the notch
    Frames(60);
    EXPECT_NEAR(o->Position().x, 2.0f, 1e-3f);  // kinematic: moves by its velocity only

    // Each entry breaks one rule: a box without width, an outline whose first and third sides
    // cross at (0.5, 0.5), an edge of a single point, a mass of zero and an unknown body type.
    const char* bad[] = {R"({ "type": "BoxShape2D", "size": [0, 1] })",
                         R"({ "type": "PolygonShape2D", "points": [[0, 0], [1, 1], [1, 0], [0, 1]] })",
                         R"({ "type": "EdgeShape2D", "points": [[0, 0]] })",
                         R"({ "type": "Body2D", "mass": 0 })",
                         R"({ "type": "Body2D", "bodyType": "Floating" })"};
    for (const char* component : bad) {
        const std::string scene = std::string(R"({ "objects": [ { "name": "Bad", "components": [ )") + component + " ] } ] }";
        std::unique_ptr<engine::SceneData> d = engine::SceneLoader::ParseScene("bad", "bad.json", scene, error);
        // A bad component may be turned down at either of two stages. If parsing lets it through,
        // Instantiate must return null and log where the fault is.
        if (!d) continue;  // refused while parsing: fine
        engine::ObjectTemplate t;
        t.file = "bad.json";
        t.root = d->roots[0];
        // Emptied for each entry, or the message of an earlier one would satisfy the check below.
        engine::Log::ClearCaptured();
        EXPECT_EQ(World().Instantiate(t), nullptr) << component;
        EXPECT_TRUE(Logged("bad.json: Bad")) << component;
    }
}

}  // namespace
