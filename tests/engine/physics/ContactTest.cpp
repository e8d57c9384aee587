/*
 * Runs a table of contact scenarios and compares what each object heard, in order, with an
 * expected log. Cases() holds the table; for each entry the PhysicsContacts runner builds the
 * objects, switches them on together, steps to each action's frame, performs it and then runs out
 * the remaining frames. Probes on the objects write into the shared ContactProbe log while this
 * goes on. Matching then strips frame numbers wherever the expectation leaves them open. An action
 * done after frame n is heard at the earliest in frame n + 1, which is why expected frames are one
 * higher than the action's.
 */
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/physics/PhysicsSystem.h"
#include "tests/engine/physics/PhysicsTest.h"

using engine::Object;
using engine::BodyKind;
using engine::Vec2;
using engine::Vec3;
using physics_test::ContactProbe;

namespace {

/// The objects of a case, by name, for the actions that follow.
using Objects = std::map<std::string, Object*>;

// One scenario as plain data. Actions must be listed by rising frame, because the runner steps by
// the difference between neighbours, and a build function returns only the objects its actions
// need to look up.
struct ContactCase {
    // Becomes part of the test's name, so it must be unique and hold only letters, digits and
    // underscores, as GoogleTest requires.
    const char* name;
    /// Builds the objects (inactive) and returns them; the runner activates them all.
    std::function<Objects(physics_test::PhysicsTest&)> build;
    /// Things done by game code after the frame of that number.
    std::vector<std::pair<int, std::function<void(Objects&)>>> actions;
    // The total from the start, not the number after the last action: with actions at 120 and 130
    // and a total of 140, ten frames follow the last one.
    int frames;
    /// What each object heard, in order. A line without a leading frame ("f4 ") matches any frame.
    ContactProbe::Log expected;
};

/// Moves its object by `step` every frame from a given frame on (game code placing it each frame).
void MoveEachFrame(ContactProbe& p, Vec2 step, int fromFrame) {
    // The step and the start frame are captured by value, since the lambda runs long after the
    // build function has returned. It replaces whatever onUpdate the probe had.
    p.onUpdate = [step, fromFrame](ContactProbe& self) {
        if (engine::Time::FrameCount() < fromFrame) return;
        Object& o = self.GetObject();
        o.SetPosition(o.Position() + Vec3(step, 0.0f));
    };
}

// Works by position: heard line i keeps its frame only if expected line i begins with one. "f41
// TriggerEnter Ball" becomes "TriggerEnter Ball" against an open expectation, but stays whole
// against "f41 TriggerEnter Ball". Surplus heard lines are kept too, so the lists differ in length
// and the comparison fails.
std::vector<std::string> Matching(const std::vector<std::string>& heard, const std::vector<std::string>& expected) {
    // Drop the frame from what was heard wherever the expectation leaves it open.
    std::vector<std::string> out;
    for (size_t i = 0; i < heard.size(); ++i) {
        // The size check comes first, as more may have been heard than expected. A leading 'f' is
        // enough to tell the two forms apart because the step names begin with a capital T or C.
        const bool timed = i < expected.size() && !expected[i].empty() && expected[i][0] == 'f';
        out.push_back(timed ? heard[i] : heard[i].substr(heard[i].find(' ') + 1));
    }
    return out;
}

// Built once, on first use, when the tests are registered. Only the functions are stored then; no
// engine object exists until a test calls build.
const std::vector<ContactCase>& Cases() {
    static const std::vector<ContactCase> cases = {
        {"TriggerEnterAndExitOfAFallingBody",
         [](physics_test::PhysicsTest& t) {
             // The ball meets the zone when its centre is at 0.75 and leaves it at -0.75, falls of
             // 2.25 and 3.75 units. That takes a little over 40 and 50 steps, so 90 frames cover
             // both.
             Object* zone = t.Make("Zone", {0, 0, 0});
             t.Box(zone, {2, 1}, true);
             t.Probe(zone);
             Object* ball = t.Make("Ball", {0, 3, 0});
             t.Body(ball, BodyKind::Dynamic);
             t.Circle(ball, 0.25f);
             t.Probe(ball);
             return Objects{{"Zone", zone}, {"Ball", ball}};
         },
         {},
         90,
         {{"Zone", {"TriggerEnter Ball", "TriggerExit Ball"}}, {"Ball", {"TriggerEnter Zone", "TriggerExit Zone"}}}},

        {"TriggerMovedByItsTransformThroughAStaticZone",
         [](physics_test::PhysicsTest& t) {
             // Neither has a body: two static shapes for Box2D, which never pairs those. The probe
             // rests for a second first (long enough for Box2D to put a resting body to sleep).
             Object* zone = t.Make("Zone", {0, 0, 0});
             t.Box(zone, {1, 1});
             t.Probe(zone);
             Object* probe = t.Make("Probe", {-3, 0, 0});
             t.Box(probe, {0.5f, 0.5f}, true);
             // The shapes touch while their centres are less than 0.75 apart. From -3 at 0.1 per
             // frame that begins after 23 moves and ends after 38, so the exit comes around frame
             // 98 of 130.
             MoveEachFrame(*t.Probe(probe), {0.1f, 0}, 60);
             return Objects{{"Zone", zone}, {"Probe", probe}};
         },
         {},
         130,
         {{"Zone", {"TriggerEnter Probe", "TriggerExit Probe"}}, {"Probe", {"TriggerEnter Zone", "TriggerExit Zone"}}}},

        {"KinematicTriggerMovedByItsTransformThroughAStaticShape",
         [](physics_test::PhysicsTest& t) {
             // Box2D never pairs kinematic and static bodies, not even as sensors.
             Object* zone = t.Make("Zone", {0, 0, 0});
             t.Box(zone, {1, 1});
             t.Probe(zone);
             Object* probe = t.Make("Probe", {0, -3, 0});
             // The body is what sets this case apart from the previous one: the same distances and
             // speed, but a moving kinematic body against a shape without one.
             t.Body(probe, BodyKind::Kinematic);
             t.Circle(probe, 0.25f, true);
             MoveEachFrame(*t.Probe(probe), {0, 0.1f}, 60);
             return Objects{{"Zone", zone}, {"Probe", probe}};
         },
         {},
         130,
         {{"Zone", {"TriggerEnter Probe", "TriggerExit Probe"}}, {"Probe", {"TriggerEnter Zone", "TriggerExit Zone"}}}},

        {"WeightlessBodyPlacedByCodeKeepsReporting",
         [](physics_test::PhysicsTest& t) {
             Object* zone = t.Make("Zone", {0, 0, 0});
             t.Box(zone, {1, 1}, true);
             t.Probe(zone);
             Object* diver = t.Make("Diver", {-3, 0, 0});
             // Gravity scale 0 keeps the diver in place through its first second, so its movement
             // comes from the code below alone.
             t.Body(diver, BodyKind::Dynamic, 0.0f);
             t.Circle(diver, 0.25f);
             // At half the speed of the cases above, contact begins after about 45 moves and ends
             // after about 75, around frame 135 of 200.
             MoveEachFrame(*t.Probe(diver), {0.05f, 0}, 60);
             return Objects{{"Zone", zone}, {"Diver", diver}};
         },
         {},
         200,
         {{"Zone", {"TriggerEnter Diver", "TriggerExit Diver"}}, {"Diver", {"TriggerEnter Zone", "TriggerExit Zone"}}}},

        {"ZoneTeleportedOntoASleepingBody",
         [](physics_test::PhysicsTest& t) {
             Object* ground = t.Make("Ground", {0, -1, 0});
             t.Box(ground, {10, 1});
             Object* ball = t.Make("Ball", {0, 0, 0});
             t.Body(ball, BodyKind::Dynamic);
             t.Circle(ball, 0.5f);
             t.Probe(ball);
             Object* zone = t.Make("Zone", {5, 5, 0});
             // The height of 0.8 is deliberate. Moved to y = 0.1 the zone spans -0.3 to 0.5 and
             // stays clear of the ground's top at -0.5, so it overlaps the ball without also
             // hearing the ground.
             t.Box(zone, {1, 0.8f}, true);
             t.Probe(zone);
             Object* wall = t.Make("Wall", {-5, 5, 0});
             // Parked out of reach until frame 130. At x = 0.9 its left side is at 0.4, which cuts
             // 0.1 into both the ball and the zone, so each hears it in the same frame: the solid
             // ball as a collision, the zone as a trigger.
             t.Box(wall, {1, 1});
             return Objects{{"Ball", ball}, {"Zone", zone}, {"Wall", wall}};
         },
         {{120, [](Objects& o) { o["Zone"]->SetPosition({0, 0.1f, 0}); }},
          {130, [](Objects& o) { o["Wall"]->SetPosition({0.9f, 0, 0}); }}},
         140,
         {{"Ball", {"CollisionEnter Ground", "f121 TriggerEnter Zone", "f131 CollisionEnter Wall"}},
          {"Zone", {"f121 TriggerEnter Ball", "f131 TriggerEnter Wall"}}}},

        {"DeactivatedInAHandlerHearsNoMoreAndReturnsFresh",
         [](physics_test::PhysicsTest& t) {
             // A pooled hazard overlapping two zones switches itself off at its first entry.
             // Two zones of one name: whichever the coin meets first, it hears "Zone".
             Object* a = t.Make("Zone", {0, 0, 0});
             t.Box(a, {1, 1}, true);
             // Both objects are named "Zone", and Probe uses the name as label, so the label is
             // changed to keep their logs apart.
             t.Probe(a)->label = "ZoneA";
             Object* b = t.Make("Zone", {1.1f, 0, 0});
             t.Box(b, {1, 1}, true);
             t.Probe(b)->label = "ZoneB";
             // The zones end at 0.5 and begin at 0.6. With radius 0.2 the coin reaches from 0.35
             // to 0.75 and overlaps both in the first step.
             Object* coin = t.Make("Coin", {0.55f, 0, 0});
             t.Body(coin, BodyKind::Kinematic);
             t.Circle(coin, 0.2f);
             t.Probe(coin)->onEnter = [](ContactProbe& self, const engine::ContactInfo&) {
                 // Limited to the first frame so that the coin stays on after its return and hears
                 // both zones in frame 4. In frame 1 it hears only one of them, though both zones
                 // still hear the coin enter, and it never hears the exits.
                 if (engine::Time::FrameCount() == 1) self.GetObject().Switch(false);
             };
             return Objects{{"Coin", coin}};
         },
         {{3, [](Objects& o) { o["Coin"]->Switch(true); }}},
         5,
         {{"Coin", {"f1 TriggerEnter Zone", "f4 TriggerEnter Zone", "f4 TriggerEnter Zone"}},
          {"ZoneA", {"f1 TriggerEnter Coin", "f2 TriggerExit Coin", "f4 TriggerEnter Coin"}},
          {"ZoneB", {"f1 TriggerEnter Coin", "f2 TriggerExit Coin", "f4 TriggerEnter Coin"}}}},

        {"DestroyedInAHandlerLeavesOnceByName",
         [](physics_test::PhysicsTest& t) {
             // Two zones of one name: whichever the coin meets first, it hears "Zone".
             Object* a = t.Make("Zone", {0, 0, 0});
             t.Box(a, {1, 1}, true);
             t.Probe(a)->label = "ZoneA";
             Object* b = t.Make("Zone", {1.1f, 0, 0});
             t.Box(b, {1, 1}, true);
             t.Probe(b)->label = "ZoneB";
             Object* coin = t.Make("Coin", {0.55f, 0, 0});
             t.Circle(coin, 0.2f);
             t.Probe(coin)->onEnter = [](ContactProbe& self, const engine::ContactInfo&) {
                 // The zones still log a plain "Coin" in frame 1. By the exit in frame 2 the
                 // object pointer is null, which the probe marks with "(gone)", while the name is
                 // still available.
                 engine::World::Current().Destroy(&self.GetObject());
             };
             return Objects{};
         },
         {},
         4,
         {{"Coin", {"f1 TriggerEnter Zone"}},
          {"ZoneA", {"f1 TriggerEnter Coin", "f2 TriggerExit Coin(gone)"}},
          {"ZoneB", {"f1 TriggerEnter Coin", "f2 TriggerExit Coin(gone)"}}}},

        {"HandlerRenamesAndMovesTheOther",
         [](physics_test::PhysicsTest& t) {
             Object* zone = t.Make("Zone", {0, 0, 0});
             t.Box(zone, {1, 1}, true);
             t.Probe(zone)->onEnter = [](ContactProbe&, const engine::ContactInfo& c) {
                 // The exit in frame 2 reads the new name, so a living object's name is not frozen
                 // at entry. Mark's own log stays under "Mark", because its label was copied when
                 // the probe was attached.
                 c.otherObject->SetName("used");
                 c.otherObject->SetPosition({10, 0, 0});
             };
             Object* mark = t.Make("Mark", {0, 0, 0});
             t.Box(mark, {0.5f, 0.5f}, true);
             t.Probe(mark);
             return Objects{};
         },
         {},
         4,
         {{"Zone", {"f1 TriggerEnter Mark", "f2 TriggerExit used"}},
          {"Mark", {"f1 TriggerEnter Zone", "f2 TriggerExit Zone"}}}},

        {"DisablingAShapeEndsItsContacts",
         [](physics_test::PhysicsTest& t) {
             Object* zone = t.Make("Zone", {0, 0, 0});
             t.Box(zone, {1, 1}, true);
             t.Probe(zone);
             Object* coin = t.Make("Coin", {0, 0, 0});
             // This shape is switched off and on again. The zone hears the exit, but the coin,
             // whose own shape was disabled, hears nothing until it enters anew.
             t.Circle(coin, 0.2f);
             t.Probe(coin);
             return Objects{{"Coin", coin}};
         },
         {{3, [](Objects& o) { o["Coin"]->FindComponent<engine::CircleShape2D>()->SetEnabled(false); }},
          {6, [](Objects& o) { o["Coin"]->FindComponent<engine::CircleShape2D>()->SetEnabled(true); }}},
         8,
         {{"Zone", {"f1 TriggerEnter Coin", "f4 TriggerExit Coin", "f7 TriggerEnter Coin"}},
          {"Coin", {"f1 TriggerEnter Zone", "f7 TriggerEnter Zone"}}}},

        {"OffAndOnInOneFrameReadsExitThenEntry",
         [](physics_test::PhysicsTest& t) {
             Object* zone = t.Make("Zone", {0, 0, 0});
             t.Box(zone, {1, 1}, true);
             t.Probe(zone);
             Object* coin = t.Make("Coin", {0, 0, 0});
             t.Circle(coin, 0.2f);
             t.Probe(coin);
             return Objects{{"Coin", coin}};
         },
         {{3,
           [](Objects& o) {
               // Both calls happen between two frames, so no step sees the coin absent. The zone
               // must still hear an exit and then an entry, both in frame 4, and the coin only its
               // new entry.
               o["Coin"]->Switch(false);
               o["Coin"]->Switch(true);
           }}},
         5,
         {{"Zone", {"f1 TriggerEnter Coin", "f4 TriggerExit Coin", "f4 TriggerEnter Coin"}},
          {"Coin", {"f1 TriggerEnter Zone", "f4 TriggerEnter Zone"}}}},

        {"ReshapedShapesKeepTheirContactsUntilTheyNoLongerTouch",
         [](physics_test::PhysicsTest& t) {
             Object* zone = t.Make("Zone", {0, 0, 0});
             t.Box(zone, {1, 1}, true);
             t.Probe(zone);
             // The zone's side is at 0.5 and the coin reaches to 0.4. A radius of 0.3 takes it to
             // 0.3, still touching, so nothing is logged. Scaling by 0.2 shrinks the radius to
             // 0.06, the coin ends at 0.54, and both hear the exit.
             Object* coin = t.Make("Coin", {0.6f, 0, 0});
             t.Circle(coin, 0.2f);
             t.Probe(coin);
             return Objects{{"Coin", coin}};
         },
         {{3, [](Objects& o) { o["Coin"]->FindComponent<engine::CircleShape2D>()->SetRadius(0.3f); }},
          {5, [](Objects& o) { o["Coin"]->SetLocalScale({0.2f, 0.2f, 1}); }}},
         8,
         {{"Zone", {"f1 TriggerEnter Coin", "f6 TriggerExit Coin"}}, {"Coin", {"f1 TriggerEnter Zone", "f6 TriggerExit Zone"}}}},

        {"SimulationOffAndOn",
         [](physics_test::PhysicsTest& t) {
             Object* zone = t.Make("Zone", {0, 0, 0});
             t.Box(zone, {1, 1}, true);
             t.Probe(zone);
             Object* diver = t.Make("Diver", {0, 0, 0});
             // Without gravity the diver stays inside the zone for all eight frames, so only the
             // simulation switch can end the contact. As with a disabled shape, the diver itself
             // hears no exit.
             t.Body(diver, BodyKind::Dynamic, 0.0f);
             t.Circle(diver, 0.2f);
             t.Probe(diver);
             return Objects{{"Diver", diver}};
         },
         {{3, [](Objects& o) { o["Diver"]->FindComponent<engine::Body2D>()->SetSimulated(false); }},
          {6, [](Objects& o) { o["Diver"]->FindComponent<engine::Body2D>()->SetSimulated(true); }}},
         8,
         {{"Zone", {"f1 TriggerEnter Diver", "f4 TriggerExit Diver", "f7 TriggerEnter Diver"}},
          {"Diver", {"f1 TriggerEnter Zone", "f7 TriggerEnter Zone"}}}},

        {"CollisionEnterAndExit",
         [](physics_test::PhysicsTest& t) {
             Object* ground = t.Make("Ground", {0, -1, 0});
             t.Box(ground, {10, 1});
             t.Probe(ground);
             // The crate has one unit to fall, about 27 steps, so it is in contact well before it
             // is lifted away at frame 60. Neither side is switched off, so both hear the exit.
             Object* crate = t.Make("Crate", {0, 1, 0});
             t.Body(crate, BodyKind::Dynamic);
             t.Box(crate, {1, 1});
             t.Probe(crate);
             return Objects{{"Crate", crate}};
         },
         {{60, [](Objects& o) { o["Crate"]->SetPosition({0, 5, 0}); }}},
         62,
         {{"Ground", {"CollisionEnter Crate", "f61 CollisionExit Crate"}},
          {"Crate", {"CollisionEnter Ground", "f61 CollisionExit Ground"}}}},
    };
    return cases;
}

// Joins the physics fixture with a ContactCase parameter. Build functions are free lambdas that
// receive the fixture by reference, so they can use only its public helpers.
class PhysicsContacts : public physics_test::PhysicsTest, public ::testing::WithParamInterface<ContactCase> {};

TEST_P(PhysicsContacts, EachObjectHearsItsContactsInOrder) {
    const ContactCase& c = GetParam();
    Objects objects = c.build(*this);
    // Goes through the scene's roots rather than the returned map, since some cases return an
    // empty one. Switching all of them on before the first step is what lets overlapping objects
    // meet in frame 1.
    for (const auto& root : World().ActiveScene()->Roots()) root->Switch(true);
    int frame = 0;
    for (const auto& [after, action] : c.actions) {
        // Steps only the distance from the previous action: 120 and then 130 run 120 and 10
        // frames.
        Frames(after - frame);
        frame = after;
        action(objects);
    }
    Frames(c.frames - frame);
    const ContactProbe::Log& heard = ContactProbe::Heard();
    // Only labels listed in the case are compared, so a probe whose log matters has to appear in
    // expected.
    for (const auto& [label, lines] : c.expected) {
        const auto it = heard.find(label);
        // A probe that heard nothing has no entry in the log; it counts as an empty list and fails
        // with a readable difference.
        const std::vector<std::string> got = it == heard.end() ? std::vector<std::string>{} : Matching(it->second, lines);
        EXPECT_EQ(got, lines) << label;
    }
    // A case also fails if an exception was logged while it ran, even when every list matches.
    EXPECT_EQ(engine::Log::ExceptionCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Physics, PhysicsContacts, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<ContactCase>& info) { return std::string(info.param.name); });

}  // namespace
