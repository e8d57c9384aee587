/*
 * Checks what 2D point and ray queries and 3D screen rays find, and in which order. Shapes are
 * placed so that a wrong rule would give a different answer: nearer ones that must be ignored,
 * ties in depth, and points just inside or outside an edge. Most checks run no frame at all, so
 * queries have to reflect positions, switches and disabled shapes at once; only the mirrored-shape
 * test steps the world, because it also needs contacts.
 */
#include <vector>

#include "engine/camera/Camera.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxShape3D.h"
#include "engine/physics/EdgeShape2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Physics3D.h"
#include "engine/physics/SphereShape3D.h"
#include "tests/engine/physics/PhysicsTest.h"

using engine::Shape2D;
using engine::Object;
using engine::Physics2D;
using engine::Vec2;
using engine::Vec3;

namespace {

class PhysicsQueries : public physics_test::PhysicsTest {};

TEST_F(PhysicsQueries, PointQueriesPutTheNearestThenTheFirstCreatedFirst) {
    Object* back = Make("Back", {0, 0, 0});
    Box(back, {2, 2});
    // A smaller z is nearer, so this one comes before Back although it was created later.
    Object* front = Make("Front", {0, 0, -1});
    Box(front, {1, 1});
    // Shares its depth with Back, so the order of creation decides between them and Back comes
    // first.
    Object* trigger = Make("Trigger", {0.25f, 0, 0});
    Circle(trigger, 0.5f, true);
    // Lies nearer than Front, and would lead every result if edges counted in point queries.
    Object* line = Make("Line", {0, 0, -2});
    line->AttachComponent<engine::EdgeShape2D>();
    // The nearest and largest box of all, left out of the loop below so that it stays inactive.
    Object* off = Make("Off", {0, 0, -5});
    Box(off, {3, 3});
    for (Object* o : {back, front, trigger, line}) o->Switch(true);

    EXPECT_EQ(&Physics2D::OverlapPoint({0.1f, 0})->GetObject(), front);
    std::vector<Shape2D*> all;
    all.reserve(8);
    // All three solid outlines contain this point: Back reaches to 1, Front to 0.5, and the
    // circle's centre is only 0.15 away.
    ASSERT_EQ(Physics2D::OverlapPointAll({0.1f, 0}, all), 3u);
    EXPECT_EQ(&all[0]->GetObject(), front);
    EXPECT_EQ(&all[1]->GetObject(), back);
    EXPECT_EQ(&all[2]->GetObject(), trigger);
    // Only the big box reaches there; inactive objects and edges are never found.
    EXPECT_EQ(&Physics2D::OverlapPoint({-0.9f, 0.9f})->GetObject(), back);
    // Inside the inactive box, which reaches to 1.5, but outside every active shape.
    EXPECT_EQ(Physics2D::OverlapPoint({1.4f, 1.4f}), nullptr);
    EXPECT_EQ(Physics2D::OverlapPointAll({1.4f, 1.4f}, all), 0u);

    // A zero direction is a point query; a disabled shape is gone from queries at once.
    EXPECT_EQ(Physics2D::Raycast({0.1f, 0}, {0, 0}).object, front);
    // No frame is run between this and the next query.
    front->FindComponent<engine::BoxShape2D>()->SetEnabled(false);
    EXPECT_EQ(Physics2D::Raycast({0.1f, 0}, {0, 0}).object, back);
}

TEST_F(PhysicsQueries, RaysFindTheNearestHit) {
    Object* near = Make("Near", {2, 0, 0});
    Box(near, {1, 1});
    Object* far = Make("Far", {5, 0, 0});
    Circle(far, 0.5f, true);
    Object* wall = Make("Wall", {0, 3, 0});
    auto* edge = wall->AttachComponent<engine::EdgeShape2D>();
    edge->SetPoints({{-1, 0}, {1, 0}});
    for (Object* o : {near, far, wall}) o->Switch(true);

    // The direction has length 2, yet the distance below is 1.5 in world units: it does not scale
    // with the vector's length. Near's left side is at 2 - 0.5.
    const engine::RayHit2D hit = Physics2D::Raycast({0, 0}, {2, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.object, near);
    EXPECT_NEAR(hit.point.x, 1.5f, 1e-4f);
    EXPECT_NEAR(hit.distance, 1.5f, 1e-4f);
    EXPECT_NEAR(hit.normal.x, -1.0f, 1e-4f);
    // The limit of 1 ends the ray before the box at 1.5.
    EXPECT_FALSE(Physics2D::Raycast({0, 0}, {1, 0}, 1.0f));
    EXPECT_EQ(Physics2D::Raycast({3, 0}, {1, 0}).object, far);        // triggers are hit too
    EXPECT_EQ(Physics2D::Raycast({2, 0}, {1, 0}).distance, 0.0f);      // starts inside: hit where it starts
    EXPECT_EQ(Physics2D::Raycast({0.5f, 5}, {0, -1}).object, wall);    // edges block rays from either side
    EXPECT_EQ(Physics2D::Raycast({0.5f, 1}, {0, 1}).object, wall);

    std::vector<engine::RayHit2D> hits;
    hits.reserve(8);
    // Results come sorted by distance. The wall is at y = 3, so a ray along y = 0 misses it, and
    // the trigger's near side is at 5 - 0.5 = 4.5.
    ASSERT_EQ(Physics2D::RaycastAll({0, 0}, {1, 0}, 10.0f, hits), 2u);
    EXPECT_EQ(hits[0].object, near);
    EXPECT_EQ(hits[1].object, far);
    EXPECT_NEAR(hits[1].distance, 4.5f, 1e-4f);
}

TEST_F(PhysicsQueries, ScreenRaysPickThe3DColliderUnderCornersAndCentre) {
    // The pixel coordinates used below hold only for this screen size, so the test stops here if
    // it differs.
    ASSERT_EQ(engine::Input::ScreenWidth(), 540);
    ASSERT_EQ(engine::Input::ScreenHeight(), 960);
    Object* cam = World().CreateObject("Main Camera");
    cam->SetPosition({0, 0, -10});
    cam->AttachComponent<engine::Camera>()->orthographicSize = 5.0f;
    // The view is 5.625 x 10 units: corners at (+-2.8125, +-5).
    struct Target {
        const char* name;
        Vec2 screen;
        Vec3 at;
    };
    // Screen y grows upwards from the bottom left. Each box reaches 0.3 from its centre, covering
    // 2.3 to 2.9 across and 4.5 to 5.1 up, so the exact corner at (2.8125, 5) falls inside it.
    const Target targets[] = {{"BottomLeft", {0, 0}, {-2.6f, -4.8f, 0}},
                              {"BottomRight", {540, 0}, {2.6f, -4.8f, 0}},
                              {"TopLeft", {0, 960}, {-2.6f, 4.8f, 0}},
                              {"TopRight", {540, 960}, {2.6f, 4.8f, 0}}};
    for (const Target& t : targets) {
        auto* box = World().CreateObject(t.name)->AttachComponent<engine::BoxShape3D>();
        box->GetObject().SetPosition(t.at);
        box->SetSize({0.6f, 0.6f, 0.6f});
    }
    World().CreateObject("Ball")->AttachComponent<engine::SphereShape3D>();
    Object* shield = World().CreateObject("Shield");
    shield->SetPosition({0.3f, 0, -2});
    // The offset cancels the object's x of 0.3, which puts the box in the middle of the view. A
    // ray test that ignored the shape's centre would still hit it, but half its depth gives the
    // front face checked below.
    shield->AttachComponent<engine::BoxShape3D>()->SetCenter({-0.3f, 0, 0});

    engine::Camera* main = engine::Camera::Main();
    ASSERT_NE(main, nullptr);
    engine::RayHit hit;
    for (const Target& t : targets) {
        ASSERT_TRUE(engine::Physics3D::Raycast(main->RayThrough(t.screen), hit)) << t.name;
        EXPECT_EQ(hit.object->Name(), t.name);
        // The front face of a box 0.6 deep at z = 0; its normal points back at the camera.
        EXPECT_NEAR(hit.point.z, -0.3f, 1e-4f) << t.name;
        EXPECT_NEAR(hit.normal.z, -1.0f, 1e-4f) << t.name;
    }
    // The centre: the shield in front of the ball is the nearest hit; without it, the ball.
    ASSERT_TRUE(engine::Physics3D::Raycast(main->RayThrough({270, 480}), hit));
    EXPECT_EQ(hit.object, shield);
    EXPECT_NEAR(hit.point.z, -2.5f, 1e-4f);
    shield->Switch(false);
    ASSERT_TRUE(engine::Physics3D::Raycast(main->RayThrough({270, 480}), hit));
    EXPECT_EQ(hit.object->Name(), "Ball");
    EXPECT_NEAR(hit.point.z, -0.5f, 1e-4f);
    // Distance counts from the near clip plane, where the ray starts, not from the camera: from z
    // = -10 to the ball's front at -0.5 is 9.5, less that plane's distance.
    EXPECT_NEAR(hit.distance, 9.5f - main->nearClipPlane, 1e-4f);
    // Between them: nothing.
    EXPECT_FALSE(engine::Physics3D::Raycast(main->RayThrough({135, 480}), hit));
}

}  // namespace

namespace {

// A sprite turned to face the other way is mirrored in x, and some set the depth scale to 0: the shape
// keeps its size and place, and is met by queries and triggers as before.
TEST_F(PhysicsQueries, AMirroredShapeWithAFlatDepthScaleKeepsItsSizeAndContacts) {
    // The combinations are mirrored and flat, flat alone, and mirrored alone, so a failure shows
    // which of the two is to blame.
    const struct {
        Vec3 scale;
    } cases[] = {{{-0.5f, 0.5f, 0.0f}}, {{0.5f, 0.5f, 0.0f}}, {{-0.5f, 0.5f, 1.0f}}};
    for (const auto& c : cases) {
        Object* sub = Make("Submarine", {1, 0, 0});
        sub->SetLocalScale(c.scale);
        Body(sub, engine::BodyKind::Kinematic);
        Box(sub, {2, 2});
        // At scale 0.5 the submarine spans 0.5 to 1.5 in x. The zone covers 1.3 to 1.5 and so lies
        // within it.
        Object* zone = Make("Zone", {1.4f, 0, 0});
        Box(zone, {0.2f, 0.2f}, true);
        zone->AttachComponent<physics_test::ContactProbe>();
        sub->Switch(true);
        zone->Switch(true);
        Frames(2);
        // Near the submarine's corner but above the zone, which reaches only to y = 0.1, so the
        // zone cannot be the answer.
        ASSERT_NE(Physics2D::OverlapPoint({1.45f, 0.45f}), nullptr) << c.scale.x << " " << c.scale.z;
        EXPECT_EQ(&Physics2D::OverlapPoint({1.45f, 0.45f})->GetObject(), sub);
        EXPECT_EQ(Physics2D::OverlapPoint({1.55f, 0}), nullptr) << "half a unit each side (2 units at scale 0.5), no more";
        EXPECT_FALSE(physics_test::ContactProbe::Heard().empty()) << "the trigger inside it hears it";
        // The log and the world outlive a pass of the loop. Left as they are, an old contact would
        // satisfy the next check and old shapes would answer the next query.
        physics_test::ContactProbe::Heard().clear();
        World().Clear();
    }
}

}  // namespace
