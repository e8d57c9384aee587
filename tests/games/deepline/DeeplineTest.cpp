// The diving game's pieces built in code on a headless engine: zone numbers, the mover (acceleration,
// pause, game over), the diver's swipes and locks, his zone handling, the hazards' turn downwards and
// return, and the manager's end rules.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/data/Log.h"
#include "engine/math/Random.h"
#include "engine/physics/Body2D.h"
#include "engine/physics/BoxShape2D.h"
#include "engine/time/Time.h"
#include "engine/scene/SceneLoader.h"
#include "engine/ui/Text.h"
#include "framework/spawning/Pool.h"
#include "framework/GameManager.h"
#include "framework/input/StandardInput.h"
#include "games/deepline/Character.h"
#include "games/deepline/Enemy.h"
#include "games/deepline/GameManager.h"
#include "games/deepline/TranslateSceneObject.h"
#include "games/deepline/World.h"
#include "shell/HUD.h"
#include "tests/support/EngineFixture.h"

namespace deepline_test {
namespace {

using Tarvelo::Deepline::Character;
using Tarvelo::Deepline::Enemy;
using Tarvelo::Deepline::TranslateSceneObject;
namespace D = Tarvelo::Deepline;

/// Counts the diver's and the detector's events while it lives.
struct Events {
    // One counter for each event without an argument. The two events that carry a zone number keep
    // their numbers in order of arrival, so a test can check how many came and which.
    int center = 0, movement = 0, crankZone = 0, onCrank = 0, offCrank = 0, offCrankZone = 0, finish = 0;
    std::vector<int32_t> finalStage, jellyfish;
    Events() { Toggle(true); }
    // The events are static and outlive this object. Without the unsubscribe a later raise would
    // call into a dead local variable. The delegates also hold this object's address, so it must
    // stay where it was built.
    ~Events() { Toggle(false); }
    void Center() { ++center; }
    void Movement() { ++movement; }
    void CrankZone() { ++crankZone; }
    void OnCrank() { ++onCrank; }
    void OffCrank() { ++offCrank; }
    void OffCrankZone() { ++offCrankZone; }
    void Finish() { ++finish; }
    void FinalStage(int32_t n) { finalStage.push_back(n); }
    void Jelly(int32_t n) { jellyfish.push_back(n); }
    // Subscribing and unsubscribing go through the same list, so an event added here is also
    // released. It relies on a newly bound delegate being equal to the one subscribed earlier.
    void Toggle(bool on) {
        using V = engine::Delegate<void()>;
        using N = engine::Delegate<void(int32_t)>;
        // Generic because the events come with two delegate types, with and without a number.
        auto t = [on](auto& e, auto h) {
            if (on) e.Subscribe(h);
            else e.Unsubscribe(h);
        };
        t(Character::isInCenter, V::Bind<&Events::Center>(this));
        t(Character::isInMovementZone, V::Bind<&Events::Movement>(this));
        t(Character::isOnCrankZone, V::Bind<&Events::CrankZone>(this));
        t(Character::isOnCrank, V::Bind<&Events::OnCrank>(this));
        t(Character::isOffCrank, V::Bind<&Events::OffCrank>(this));
        t(Character::isOffCrankZone, V::Bind<&Events::OffCrankZone>(this));
        t(Character::finish, V::Bind<&Events::Finish>(this));
        t(Character::finalStageEvent, N::Bind<&Events::FinalStage>(this));
        t(D::World::jellyfishEvent, N::Bind<&Events::Jelly>(this));
    }
};

// Fixture for the pieces built in code: it gives the tests a diver, trigger zones and swipes
// without loading the scene. Time in these tests is counted in frames, 60 to the second.
class DeeplineTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // A fixed seed keeps random choices the same from run to run.
        engine::Random::Seed(3);
    }
    void TearDown() override {
        // The time scale is global; a test that ends while paused would otherwise leave the next
        // one standing still.
        engine::Time::SetTimeScale(1.0f);
        World().Clear();
        EngineTest::TearDown();
    }
    /// The diver at a height, without gravity so that only his own steps and pushes move him.
    Character* MakeHero(float y, float gravity = 0.0f) {
        engine::Object* o = World().CreateObject("Hero");
        o->SetPosition({0.0f, y, 0.0f});
        auto* body = o->AttachComponent<engine::Body2D>();
        body->SetGravityScale(gravity);
        // The expected pushes depend on this mass: an impulse of 3 sideways and 8 upwards becomes
        // a velocity change of 1.5 and 4.
        body->SetMass(2.0f);
        o->AttachComponent<engine::BoxShape2D>();
        auto* c = o->AttachComponent<Character>();
        // Half a second of swipe lock is 30 frames, which is why the tests wait 31 between swipes.
        c->timeToTouch = 0.5f;
        return c;
    }
    /// A static trigger zone at a point.
    engine::Object* MakeZone(const std::string& name, const std::string& tag, engine::Vec2 at, float size = 1.0f) {
        engine::Object* z = World().CreateObject(name);
        z->SetTag(tag);
        z->SetPosition({at.x, at.y, 0.0f});
        auto* s = z->AttachComponent<engine::BoxShape2D>();
        // As a trigger the zone reports contact without pushing the diver away.
        s->SetTrigger(true);
        s->SetSize({size, size});
        return z;
    }
    // The object must have a Body2D; the result of the search is dereferenced unchecked.
    static engine::Body2D& Body(Character& c) { return *c.GetObject().FindComponent<engine::Body2D>(); }
    // Raises the input events directly: positive is right, negative is left, 0 is up. The events
    // are shared, so every living diver that listens gets the swipe.
    static void Swipe(int dir) {
        if (dir > 0) Kestro::StandardInput::onRightSwipe.Raise();
        else if (dir < 0) Kestro::StandardInput::onLeftSwipe.Raise();
        else Kestro::StandardInput::onUpSwipe.Raise();
    }
};

// The number is what stands between the first dash and the next dash or the end, and that whole
// part must be digits: "Bomb-2-5" gives 2, while "Bomb-3x" and "Bomb--3" give 0. 2147483647 is the
// largest value that fits; anything larger gives 0 instead of wrapping. A result of 0 therefore
// does not tell "Submarine-0" from a name without a number.
TEST(ZoneNumberTest, ReadsTheNumberAfterTheDashAndGivesZeroOtherwise) {
    const struct {
        const char* name;
        int32_t number;
    } cases[] = {
        {"JellyFish-3", 3},     {"FinalStage-2", 2},     {"Bomb-12", 12},       {"Submarine-0", 0},
        {"Bomb", 0},            {"", 0},                 {"Bomb-", 0},          {"Bomb-x", 0},
        {"Bomb-3x", 0},         {"Bomb-2-5", 2},         {"Bomb--3", 0},        {"Bomb-99999999999", 0},
        {"Bomb-2147483647", 2147483647},                 {"used", 0},           {"Bomb- 3", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(D::World::GetNumberOfString(c.name), c.number) << '"' << c.name << '"';
}

TEST_F(DeeplineTest, AMoverAcceleratesByItsDeltaThenKeepsItsSpeed) {
    engine::Object* o = World().CreateObject("Segment");
    auto* m = o->AttachComponent<TranslateSceneObject>();
    m->direction = {0.0f, 2.0f, 0.0f};
    m->speed = 0.04f;
    m->deltaSpeed = 0.01f;
    m->canMove = true;
    std::vector<float> steps;
    float last = 0.0f;
    for (int i = 0; i < 6; ++i) {
        Frames(1);
        steps.push_back(o->Position().y - last);
        last = o->Position().y;
    }
    // Direction 2 times a speed that grows by 0.01 a frame: 2 × 0.01 = 0.02, then 0.04, 0.06 and
    // 0.08, where the speed reaches its limit of 0.04 and stays.
    const std::vector<float> want{0.02f, 0.04f, 0.06f, 0.08f, 0.08f, 0.08f};
    for (size_t i = 0; i < want.size(); ++i) EXPECT_NEAR(steps[i], want[i], 1e-5f) << i;
}

TEST_F(DeeplineTest, AMoverStandsStillWhilePausedAndStopsForGoodAtGameOver) {
    engine::Object* o = World().CreateObject("Segment");
    auto* m = o->AttachComponent<TranslateSceneObject>();
    m->direction = {0.0f, 1.0f, 0.0f};
    m->speed = 0.05f;
    // With the delta equal to the speed, the mover is at full speed from its first frame.
    m->deltaSpeed = 0.05f;
    m->canMove = true;
    Frames(2);
    const float before = o->Position().y;
    engine::Time::SetTimeScale(0.0f);
    // The pause is the time scale and the event together; the same event is raised again on
    // resuming, after the scale is back at 1.
    Tarvelo::Common::HUD::pauseEvent.Raise();
    Frames(10);
    EXPECT_FLOAT_EQ(o->Position().y, before) << "no motion at time scale 0";
    EXPECT_TRUE(m->canMove) << "the pause leaves canMove alone";
    engine::Time::SetTimeScale(1.0f);
    Tarvelo::Common::HUD::pauseEvent.Raise();
    Frames(1);
    EXPECT_GT(o->Position().y, before);

    Kestro::GameManager::gameOverEvent.Raise();
    // Checked before another frame runs: the event's handler itself clears canMove.
    EXPECT_FALSE(m->canMove);
    m->PlayTranslate();
    EXPECT_FALSE(m->canMove) << "game over blocks later starts";
    const float stopped = o->Position().y;
    Frames(5);
    EXPECT_FLOAT_EQ(o->Position().y, stopped);
}

TEST_F(DeeplineTest, SwipesPushByTheirShareAndLockForAWhile) {
    // Velocity changes (impulse / mass 2) of swipes at given times; the first 3 s are locked, then
    // every accepted swipe locks 0.5 s, and a run of quick swipes shares the push.
    const struct {
        // `dirs` are the swipes in order, as Swipe takes them, and `pushes` the velocity each one
        // should add. The n-th swipe of a run gets 1/n of the full push: 4, then 4 / 2 = 2, then 4
        // / 3 upwards.
        bool toUp;
        std::vector<int> dirs;
        std::vector<engine::Vec2> pushes;
    } cases[] = {
        {false, {1, -1, 0}, {{1.5f, 4.0f}, {-0.75f, 2.0f}, {0.0f, 4.0f / 3.0f}}},
        {true, {1, -1}, {{1.5f, 0.0f}, {-0.75f, 0.0f}}},
    };
    for (const auto& c : cases) {
        Character* hero = MakeHero(0.5f);
        hero->toUp = c.toUp;
        Frames(2);
        engine::Body2D& body = Body(*hero);
        const engine::Vec2 v0 = body.Velocity();
        Swipe(1);
        EXPECT_EQ(hero->ConsecutiveTouches(), 0) << "locked for the first 3 s";
        EXPECT_FLOAT_EQ(body.Velocity().x, v0.x);
        // With the 2 frames above this makes 187, a little over the 180 of the opening lock.
        Frames(185);
        ASSERT_TRUE(hero->CanTouch());
        for (size_t i = 0; i < c.dirs.size(); ++i) {
            // Starting from rest, the velocity read after the swipe is the push alone.
            body.SetVelocity({0.0f, 0.0f});
            Swipe(c.dirs[i]);
            const engine::Vec2 v = body.Velocity();
            EXPECT_NEAR(v.x, c.pushes[i].x, 1e-4f) << "swipe " << i;
            // In the descent the upward push goes into the body. In the ascent a swipe sets the
            // diver's own vertical speed to -5 instead, so the zeros in the table's y column are
            // not compared.
            if (!c.toUp) EXPECT_NEAR(v.y, c.pushes[i].y, 1e-4f) << "swipe " << i;
            else EXPECT_FLOAT_EQ(hero->VelocityOfCharacter(), -5.0f);
            EXPECT_EQ(hero->ConsecutiveTouches(), static_cast<int>(i) + 1);
            Swipe(c.dirs[i]);  // within the lock: nothing
            EXPECT_EQ(hero->ConsecutiveTouches(), static_cast<int>(i) + 1);
            Frames(31);  // past 0.5 s
        }
        Frames(90);  // 3 × 0.5 s after the first swipe
        EXPECT_EQ(hero->ConsecutiveTouches(), 0);
        if (c.toUp) {
            // From -5 the vertical speed climbs by 0.2 a frame back to about 1.2.
            Swipe(1);
            Frames(31);
            // -5 + 31 × 0.2 = 1.2; the tolerance allows for one frame's step more or less.
            EXPECT_NEAR(hero->VelocityOfCharacter(), 1.2f, 0.21f);
        }
        // Removes this diver before the next case raises the same shared swipe events for another
        // one.
        World().Clear();
    }
}

TEST_F(DeeplineTest, TheDescentHoldsHimAtTheLimitOnlyOnceSwipesAreAccepted) {
    Events ev;
    Character* hero = MakeHero(0.0f, 1.0f);
    Frames(60);
    EXPECT_EQ(ev.movement, 1) << "above the limit + 1 he reports the movement zone once";
    EXPECT_EQ(ev.center, 0);
    EXPECT_LT(hero->GetObject().Position().y, -2.0f) << "below the limit he keeps sinking while swipes are locked";
    // 200 frames in all, past the 180 of the opening lock, so the limit can now take hold.
    Frames(140);
    EXPECT_EQ(ev.center, 1);
    EXPECT_TRUE(hero->InCenterNow());
    const float held = hero->GetObject().Position().y;
    Frames(20);
    EXPECT_NEAR(hero->GetObject().Position().y, held, 1e-4f);
    Kestro::GameManager::gameOverEvent.Raise();
    EXPECT_TRUE(hero->Dead());
    // 40 frames are about 0.67 s, beyond the half second after which the body stops being
    // simulated.
    Frames(40);
    EXPECT_FALSE(Body(*hero).Simulated()) << "0.5 s after death the body hangs still";
    Swipe(1);
    EXPECT_EQ(hero->ConsecutiveTouches(), 0) << "a dead diver takes no swipes";
}

TEST_F(DeeplineTest, ZonesAreHandledByTagAndName) {
    Events ev;
    Character* hero = MakeHero(0.0f);
    // Both zones lie on the diver, so the next physics steps report him entering them.
    engine::Object* stage = MakeZone("FinalStage-2", "EnemyZone", {0.0f, 0.0f});
    engine::Object* plain = MakeZone("Bomb-3", "EnemyZone", {0.0f, 0.0f});
    Frames(3);
    EXPECT_EQ(ev.finalStage, std::vector<int32_t>{2});
    // The new name is the mark of a handled zone: it contains neither a kind nor a number, so
    // entering again finds nothing to raise.
    EXPECT_EQ(stage->Name(), "used");
    EXPECT_EQ(plain->Name(), "used");
    // Switching off and on makes the trigger report a fresh entry without moving the diver.
    stage->Switch(false);
    stage->Switch(true);
    Frames(3);
    EXPECT_EQ(ev.finalStage.size(), 1u) << "a used zone raises nothing";

    // The crank zone and the crank in the descent; their exits; the same in the ascent changes nothing.
    engine::Object* zone = MakeZone("Crank zone", "CrankZone", {0.0f, 0.0f}, 3.0f);
    Frames(3);
    EXPECT_EQ(ev.crankZone, 1);
    EXPECT_TRUE(hero->InCrankZone());
    // Touching the crank in the descent places the diver at the fixed point kCrankX, kCrankY,
    // which also carries him out of this trigger.
    engine::Object* crank = MakeZone("Crank", "OnCrank", {0.0f, 0.0f});
    Frames(3);
    EXPECT_EQ(ev.onCrank, 1);
    EXPECT_NEAR(hero->GetObject().Position().x, Character::kCrankX, 1e-4f);
    EXPECT_NEAR(hero->GetObject().Position().y, Character::kCrankY, 1e-4f);
    EXPECT_EQ(ev.offCrank, 1) << "moved off the crank, he leaves its trigger";
    // Both zones follow him to that point, so that he is inside them again when the direction
    // changes.
    crank->SetPosition({Character::kCrankX, Character::kCrankY, 0.0f});
    zone->SetPosition({Character::kCrankX, Character::kCrankY, 0.0f});
    Frames(3);
    hero->ChangeDirection();
    EXPECT_TRUE(hero->toUp);
    // Moving the zones may have raised entries and exits of its own, so the ascent is measured
    // against the counts taken here.
    const int entries = ev.crankZone;
    const int exits = ev.offCrankZone;
    zone->Switch(false);
    Frames(2);
    EXPECT_EQ(ev.offCrankZone, exits + 1) << "an exit raised by switching the zone off is still reported";
    zone->Switch(true);
    Frames(2);
    EXPECT_EQ(ev.crankZone, entries) << "in the ascent the crank zone does nothing";

    MakeZone("Surface", "Finish", {hero->GetObject().Position().x, hero->GetObject().Position().y}, 4.0f);
    Frames(2);
    EXPECT_EQ(ev.finish, 1);
    EXPECT_FALSE(hero->CanTouch());
    // A whole second, twice the usual lock of 0.5 s, so an ordinary lock would have run out by
    // now.
    Frames(60);
    EXPECT_FALSE(hero->CanTouch()) << "swipes stay locked after the finish";
}

TEST_F(DeeplineTest, HazardsTurnDownForTheAscentAndGoBackAtTheExits) {
    // Builds a hazard of the type that `tag` points to. The pointer is null and serves only to
    // carry the type; it is never dereferenced, since decltype does not evaluate its operand.
    auto hazard = [this](const char* name, auto* tag) -> std::decay_t<decltype(*tag)>* {
        engine::Object* o = World().CreateObject(name);
        // To the right of the middle, which decides the sideways direction expected below.
        o->SetPosition({1.5f, 0.0f, 0.0f});
        auto* body = o->AttachComponent<engine::Body2D>();
        // A kinematic body is not moved by gravity, so a change of position comes from the mover.
        body->SetBodyType(engine::BodyKind::Kinematic);
        o->AttachComponent<engine::BoxShape2D>();
        using H = std::decay_t<decltype(*tag)>;
        H* h = o->AttachComponent<H>();
        auto* m = o->AttachComponent<TranslateSceneObject>();
        m->deltaSpeed = 0.01f;
        return h;
    };
    D::Bomb* bomb = hazard("Bomb", static_cast<D::Bomb*>(nullptr));
    // The turn is requested before any frame has run and must still hold after the two frames
    // below.
    bomb->ChangeDirectionToDown();
    D::Submarine* sub = hazard("Submarine", static_cast<D::Submarine*>(nullptr));
    sub->SetDirection();
    sub->ChangeDirectionToDown();
    D::Fish* fish = hazard("Fish", static_cast<D::Fish*>(nullptr));
    fish->SetDirection();
    fish->ChangeDirectionToDown();
    Frames(2);
    EXPECT_FLOAT_EQ(bomb->Mover()->direction.y, -0.45f);
    EXPECT_FLOAT_EQ(sub->Mover()->direction.y, -0.5f);
    EXPECT_FLOAT_EQ(sub->Mover()->direction.x, -1.0f) << "on the right half it swims left";
    EXPECT_FLOAT_EQ(sub->GetObject().LocalScale().x, 0.6668f);
    EXPECT_FLOAT_EQ(fish->Mover()->direction.y, 0.5f) << "fish keep swimming up";
    // The sign of the scale mirrors the picture. Swimming left, the fish is at -0.5 while the
    // submarine keeps a positive 0.6668, so the two are mirrored by opposite rules.
    EXPECT_FLOAT_EQ(fish->GetObject().LocalScale().x, -0.5f);
    EXPECT_LT(bomb->GetObject().Position().y, 0.0f);

    // A breach strip turns the bomb's sideways motion; the exit sends it back to its pool.
    bomb->Mover()->direction.x = 1.0f;
    // Placed on the bomb where it is now, since it has been moving since it was built.
    MakeZone("Wall", "Breach", {bomb->GetObject().Position().x, bomb->GetObject().Position().y});
    Frames(2);
    EXPECT_FLOAT_EQ(bomb->Mover()->direction.x, -1.0f);
    // The tag says nothing here; the exit is known by its name.
    MakeZone("StopEnemies", "Untagged", {bomb->GetObject().Position().x, bomb->GetObject().Position().y}, 3.0f);
    MakeZone("StopEnemies", "Untagged", {sub->GetObject().Position().x, sub->GetObject().Position().y}, 3.0f);
    Frames(2);
    EXPECT_FALSE(bomb->GetObject().SwitchedOn());
    EXPECT_FALSE(sub->GetObject().SwitchedOn());
    EXPECT_TRUE(fish->GetObject().SwitchedOn()) << "fish only leave on their timer";
    // 480 frames are 8 s and come on top of the 6 run since SetDirection, so the timer has
    // expired.
    Frames(8 * 60);
    EXPECT_FALSE(fish->GetObject().SwitchedOn()) << "8 s after SetDirection, switched off inside its own routine";
}

TEST_F(DeeplineTest, TheManagerEndsOnceAndCountsTheDistance) {
    engine::Object* o = World().CreateObject("Manager");
    auto* g = o->AttachComponent<D::GameManager>();
    engine::Object* label = World().CreateObject("Distance");
    g->textDistance = engine::Ref<engine::Text>(label->AttachComponent<engine::Text>());
    engine::Log::ClearCaptured();
    g->IsNotInCenter();
    for (int i = 0; i < 10; ++i) g->CountDistance();
    // The count starts at 2 and adds 0.02 a call: 2 + 10 × 0.02 = 2.2. After 50 calls it is 3,
    // written without decimals.
    EXPECT_EQ(g->textDistance->GetText(), "Distancia: 2.2 metros");
    for (int i = 0; i < 40; ++i) g->CountDistance();
    EXPECT_EQ(g->textDistance->GetText(), "Distancia: 3 metros");

    int gameOvers = 0;
    struct Counter {
        int* n;
        void Hit() { ++*n; }
    } counter{&gameOvers};
    // The event is static and the counter a local variable, so the matching Unsubscribe at the end
    // of the test has to be reached; the checks in between are EXPECTs, which do not return early.
    Kestro::GameManager::gameOverEvent.Subscribe(engine::Delegate<void()>::Bind<&Counter::Hit>(&counter));
    g->DisabledSceneObject("Bomb(Clone)");
    EXPECT_FALSE(g->Ended()) << "only a name with Hero ends the game";
    // The order is the point: the win comes first, then the diver's loss and a second finish, and
    // both of these must be ignored.
    g->Finish();
    g->DisabledSceneObject("Hero");
    g->Finish();
    EXPECT_TRUE(g->Won());
    EXPECT_EQ(gameOvers, 0) << "no loss after a win, and the win raises no game over";
    int finishes = 0, losses = 0;
    for (const std::string& l : engine::Log::Captured()) {
        // Counts log lines, so a second handled finish would show up as 2 even though Won() looks
        // the same.
        finishes += l.find("Finish") != std::string::npos;
        losses += l.find("Perdiste") != std::string::npos;
    }
    EXPECT_EQ(finishes, 1);
    EXPECT_EQ(losses, 0);
    Kestro::GameManager::gameOverEvent.Unsubscribe(engine::Delegate<void()>::Bind<&Counter::Hit>(&counter));
}

TEST_F(DeeplineTest, AnExhaustedPoolSkipsTheSpawnAndTheAscentRulesHold) {
    std::string error;
    const engine::ObjectTemplate* fish = engine::SceneLoader::Template("DeeplineFish", error);
    ASSERT_NE(fish, nullptr) << error;
    engine::Object* poolObject = World().CreateObject("Fish pool");
    // The pool is set up while switched off and switched on last, so it starts with its final
    // settings.
    poolObject->Switch(false);
    auto* pool = poolObject->AttachComponent<Kestro::Utilities::Spawning::Pool>();
    pool->objectTemplate = fish;
    pool->initialObjects = 1;
    // One copy and no growth: the second request has to find the pool empty.
    pool->canSpawn = false;
    poolObject->Switch(true);
    engine::Object* point = World().CreateObject("Spawn");
    point->SetPosition({2.0f, -4.0f, 0.0f});
    auto* g = World().CreateObject("Manager")->AttachComponent<D::GameManager>();
    g->fishPool = engine::Ref<Kestro::Utilities::Spawning::Pool>(pool);
    // The manager needs a spawn point to place a fish at.
    g->submarineStartposition.push_back(engine::Ref<engine::Object>(point));
    engine::Log::ClearCaptured();
    g->JellyfishEvent(0);  // one fish: the pool's only copy
    g->BombEvent(0);       // another fish: none left
    bool skipped = false;
    for (const std::string& l : engine::Log::Captured()) skipped = skipped || l.find("Deepline: no free fish in its pool") != std::string::npos;
    EXPECT_TRUE(skipped);
    Frames(2);

    // Leaving the crank zone in the descent does not stop the lap count; reaching it in the ascent
    // neither stops the world nor starts a count.
    g->IsOnCrankZone();
    EXPECT_TRUE(g->InFinalZone());
    g->IsOffCrackZone();
    EXPECT_TRUE(g->InFinalZone()) << "a swipe out of the crank zone in the descent changes nothing";
    // From here on the ascent applies, and the same calls must have the opposite effect: reaching
    // the crank zone is ignored, and leaving it ends the final zone.
    g->ChangeDirection();
    g->IsOnCrankZoneStopWorld();
    EXPECT_FALSE(g->InCrankZone()) << "ignored in the ascent";
    g->IsOffCrackZone();
    EXPECT_FALSE(g->InFinalZone());
    g->IsOnCrank();
    // Longer than the second that one turn of the crank takes, so a running count would have moved
    // off 0.
    Frames(70);
    EXPECT_FLOAT_EQ(g->LapsInCrank(), 0.0f) << "the crank reached in the ascent counts nothing";
}

}  // namespace
}  // namespace deepline_test
