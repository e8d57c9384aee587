/*
 * Runs the driver component inside scenes, one frame at a time, and compares its spots, enemies,
 * pools and wave state with the rules after each step. The first three tests activate a prepared
 * scene and call the driver directly, two of them with a Manager that answers each enemy's
 * switch-off by asking for a new release and a wave check. Those tests share static counters and a
 * static event on WhacTestEnemy, so the fixture resets the counters at load and clears the event
 * at teardown. The last two tests build a small scene from JSON text to check load errors and the
 * editing of the template list.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "basegames/whacamole/Spot.h"
#include "basegames/whacamole/WhacAmoleBehaviour.h"
#include "basegames/whacamole/WhacAmoleCore.h"
#include "basegames/whacamole/WhacAmoleEnemy.h"
#include "engine/math/Random.h"
#include "engine/scene/ObjectData.h"
#include "engine/time/Time.h"
#include "tests/basegames/whacamole/WhacFixture.h"
#include "tests/basegames/whacamole/WhacTestEnemy.h"

namespace whac_test {
namespace {

using Kestro::BaseGames::WhacAmole::Spot;
using Kestro::BaseGames::WhacAmole::WhacAmoleBehaviour;
using Kestro::BaseGames::WhacAmole::WhacAmoleEnemy;
using Kestro::BaseGames::WhacAmole::WhacAmoleStatus;
using Status = WhacAmoleStatus;

class WhacAmoleBehaviourTest : public WhacTest {
protected:
    // The event is static and outlives a test, while its subscriber is a Manager on that test's
    // stack. It is cleared before the base teardown so that an enemy switching off later cannot
    // call into a Manager that is gone.
    void TearDown() override {
        WhacTestEnemy::onSwitchedOff.Clear();
        WhacTest::TearDown();
    }
    // The counters are reset before the scene is activated, so whatever is counted during
    // activation belongs to this test. A missing object or component gives null, and a failed
    // activation does not stop the test by itself, so callers assert on the result.
    WhacAmoleBehaviour* LoadDriver(const std::string& scene) {
        WhacTestEnemy::ResetCounts();
        EXPECT_TRUE(World().ActivateSceneNow(scene));
        engine::Object* o = World().FindObject("WhacAmole");
        return o ? o->FindComponent<WhacAmoleBehaviour>() : nullptr;
    }
    // The pointers do not own the spots, so they can be used only while the loaded scene keeps its
    // objects.
    std::vector<Spot*> Spots(const WhacAmoleBehaviour& d) {
        std::vector<Spot*> out;
        for (const auto& s : d.spots) out.push_back(s.get());
        return out;
    }
    /// Runs frames until the condition holds; false after `limit` frames.
    template <typename F>
    bool RunUntil(F condition, int limit) {
        // The condition is tested before each frame and once more after the last, so a condition
        // that already holds runs no frame and one met on the final frame still counts.
        for (int i = 0; i < limit; ++i) {
            if (condition()) return true;
            Frames(1);
        }
        return condition();
    }
};

// What the leak-repair manager does when a thief switches off.
struct Manager {
    // Must be set before the event can fire, because the handler uses it unchecked.
    WhacAmoleBehaviour* driver = nullptr;
    void OnSwitchedOff(WhacTestEnemy*) {
        // The release comes first because it may be the one that fills the wave's count, and the
        // check right after it can then end the wave. With the order swapped, that wave would have
        // to wait for a later check.
        driver->InstantInstanceEnemy();
        driver->CheckForWaveUpdate();
    }
};

TEST_F(WhacAmoleBehaviourTest, SeededRunReleasesOnlyIntoFreeSpotsAndFreesThem) {
    // A fixed seed makes the random choices repeat, which the exact level and phase and the
    // minimum counts at the end rely on.
    engine::Random::Seed(20240611);
    WhacAmoleBehaviour* driver = LoadDriver("whac_driver");
    ASSERT_NE(driver, nullptr);
    ASSERT_NE(driver->Core(), nullptr);
    ASSERT_EQ(driver->EnemiesPools().size(), 2u);
    for (const auto& p : driver->EnemiesPools()) EXPECT_EQ(p->Size(), 0) << "pools start empty";
    Manager manager{driver};
    WhacTestEnemy::onSwitchedOff.Subscribe(
        engine::Delegate<void(WhacTestEnemy*)>::Bind<&Manager::OnSwitchedOff>(&manager));
    driver->StartGame();

    const std::vector<Spot*> spots = Spots(*driver);
    int breaks = 0;
    Status last = driver->Status();
    for (int frame = 1; frame <= 4000; ++frame) {
        Frames(1);
        // The player beats the first enemy out now and then.
        if (frame % 45 == 0) {
            // Every 45 frames, which is 0.75 s at 60 frames a second, one enemy is beaten. The
            // inner break keeps it to the first occupied spot in list order, and the others have
            // to leave in their own time.
            for (Spot* s : spots) {
                if (s->Enemy()) {
                    s->Enemy()->Defeated();
                    break;
                }
            }
        }
        // Counts entries into Break rather than frames spent in it. The status is read after the
        // beating above, so a break started by that beating is seen in the same frame.
        if (driver->Status() == Status::Break && last != Status::Break) ++breaks;
        last = driver->Status();
        std::set<const WhacAmoleEnemy*> seen;
        int occupied = 0;
        for (Spot* s : spots) {
            WhacAmoleEnemy* e = s->Enemy();
            // The flag and the enemy pointer must agree both ways: a free spot holds no enemy, and
            // an occupied one holds a switched-on enemy that points back at this spot and stands
            // at its position.
            if (!s->ocupied) {
                ASSERT_EQ(e, nullptr) << "frame " << frame;
                continue;
            }
            ++occupied;
            ASSERT_NE(e, nullptr) << "frame " << frame;
            ASSERT_TRUE(e->GetObject().IsOn()) << "frame " << frame;
            ASSERT_EQ(e->spot.get(), s) << "frame " << frame;
            ASSERT_EQ(e->GetObject().Position().x, s->GetObject().Position().x);
            ASSERT_EQ(e->GetObject().Position().y, s->GetObject().Position().y);
            ASSERT_TRUE(seen.insert(e).second) << "one enemy in two spots at frame " << frame;
        }
        // The driver's count is compared with occupied spots, as counted independently in the loop
        // above.
        ASSERT_EQ(driver->ActiveEnemies(), occupied);
    }
    EXPECT_EQ(WhacTestEnemy::releasesIntoOccupiedSpots, 0);
    EXPECT_GT(WhacTestEnemy::releases, 150);
    EXPECT_GT(breaks, 5);
    const auto* core = driver->Core();
    EXPECT_EQ(core->Level(), 6);
    EXPECT_EQ(core->PhaseCounter(), 2);
    EXPECT_EQ(core->ProbableSimultaneousEnemies(), 3);
    // Summed before the next loop asks each pool for a copy, so that the comparison with
    // firstFrames covers only the copies the game itself used.
    int copies = 0;
    for (const auto& p : driver->EnemiesPools()) {
        EXPECT_GT(p->Size(), 0);
        EXPECT_LE(p->Size(), 6) << "copies are reused, never more than the spots";
        copies += p->Size();
    }
    for (const auto& p : driver->EnemiesPools()) {
        engine::Object* copy = p->GetObject();
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->Parent(), nullptr) << "copies are made at the scene root";
    }
    // First-frame steps run once per copy, at its first use, however often it comes back.
    EXPECT_EQ(WhacTestEnemy::firstFrames, copies);
}

TEST_F(WhacAmoleBehaviourTest, APausedGameStandsStill) {
    engine::Random::Seed(3);
    WhacAmoleBehaviour* driver = LoadDriver("whac_driver");
    ASSERT_NE(driver, nullptr);
    Manager manager{driver};
    WhacTestEnemy::onSwitchedOff.Subscribe(
        engine::Delegate<void(WhacTestEnemy*)>::Bind<&Manager::OnSwitchedOff>(&manager));
    driver->StartGame();
    const auto* core = driver->Core();

    // During a break: the break timer does not run.
    ASSERT_TRUE(RunUntil([&] { return driver->Status() == Status::Break; }, 3000));
    // Ten frames move the break timer off zero, so the comparison below tells a frozen timer from
    // one that was reset.
    Frames(10);
    engine::Time::SetTimeScale(0.0f);
    const float breakTimer = core->BreakTimer();
    // Once time runs again the break ends within 61 frames, so 300 frames with a running timer
    // would have ended it well before the status is checked.
    Frames(300);
    EXPECT_EQ(driver->Status(), Status::Break);
    EXPECT_EQ(core->BreakTimer(), breakTimer);
    engine::Time::SetTimeScale(1.0f);
    EXPECT_TRUE(RunUntil([&] { return driver->Status() == Status::Playing; }, 61));

    // While playing with enemies out: no release, no hide.
    ASSERT_TRUE(RunUntil([&] { return driver->ActiveEnemies() > 0; }, 600));
    engine::Time::SetTimeScale(0.0f);
    const int releases = WhacTestEnemy::releases;
    // At least one enemy is out here, so a hide that frees a spot during the pause would show as a
    // lower count, just as a release would show in the release counter.
    const int occupied = driver->ActiveEnemies();
    const float timer = core->FrequencyTimer();
    Frames(300);
    EXPECT_EQ(WhacTestEnemy::releases, releases);
    EXPECT_EQ(driver->ActiveEnemies(), occupied);
    EXPECT_EQ(core->FrequencyTimer(), timer);
    engine::Time::SetTimeScale(1.0f);
    // 180 frames are 3 s of game time, long enough here for at least one more release to prove
    // that the game picked up again.
    Frames(180);
    EXPECT_GT(WhacTestEnemy::releases, releases);
}

TEST_F(WhacAmoleBehaviourTest, BaseEnemyHidesButKeepsItsSpotAndInstantReleasesFollowTheRules) {
    WhacAmoleBehaviour* driver = LoadDriver("whac_base");
    ASSERT_NE(driver, nullptr);
    const auto* core = driver->Core();
    const std::vector<Spot*> spots = Spots(*driver);

    driver->InstantInstanceEnemy();  // Off
    EXPECT_EQ(driver->ActiveEnemies(), 0);
    driver->StartGame();
    driver->InstantInstanceEnemy();  // Playing, every spot free: at once
    EXPECT_EQ(driver->ActiveEnemies(), 1);
    EXPECT_EQ(core->ReleasesCounter(), 1);
    EXPECT_EQ(core->FrequencyTimer(), 0.0f);
    driver->InstantInstanceEnemy();  // a spot is taken
    EXPECT_EQ(core->ReleasesCounter(), 1);

    // No seed is set, so the test does not assume which spot was chosen and takes whichever of the
    // first two is occupied.
    Spot* spot = spots[0]->ocupied ? spots[0] : spots[1];
    WhacAmoleEnemy* enemy = spot->Enemy();
    ASSERT_NE(enemy, nullptr);
    EXPECT_TRUE(enemy->IsActive());
    // The two steps pin the hide to one frame: at 60 frames a second the enemy is still on after
    // 119 and off after 120.
    Frames(119);
    EXPECT_TRUE(enemy->GetObject().SwitchedOn());
    Frames(1);  // 2 s of game time
    EXPECT_FALSE(enemy->GetObject().SwitchedOn());
    EXPECT_FALSE(enemy->IsActive());
    EXPECT_TRUE(Logged("Ejecutando Deactivate en whacAmoleEnemy"));
    EXPECT_TRUE(spot->ocupied) << "hiding does not free the spot";
    EXPECT_EQ(driver->ActiveEnemies(), 1);
    // The hidden enemy still holds its spot, so the board does not count as free and this request
    // is refused, leaving the count at 1.
    driver->InstantInstanceEnemy();
    EXPECT_EQ(core->ReleasesCounter(), 1);
    // The first call frees the spot of the enemy that has already hidden, and the second shows
    // that releasing a free spot changes nothing.
    spot->Release();  // after the wait ended
    spot->Release();  // on a free spot
    EXPECT_FALSE(spot->ocupied);

    // Fill the wave with instant releases; a full count releases nothing.
    while (core->ReleasesCounter() < 5) {
        // An instant release needs every spot free, so the enemy is beaten in each round. Without
        // that the counter would stop rising and the loop would not end. It starts at 1, so four
        // rounds bring it to 5.
        driver->InstantInstanceEnemy();
        for (Spot* s : spots) {
            if (s->Enemy()) s->Enemy()->Defeated();
        }
    }
    driver->InstantInstanceEnemy();
    EXPECT_EQ(driver->ActiveEnemies(), 0);
    driver->CheckForWaveUpdate();
    EXPECT_EQ(driver->Status(), Status::Break);
    driver->InstantInstanceEnemy();  // Break
    EXPECT_EQ(driver->ActiveEnemies(), 0);
    // 181 frames are just over 3 s of game time, enough to run out this scene's break.
    Frames(181);
    EXPECT_EQ(driver->Status(), Status::Playing);

    // After the game is over a late wave check (an enemy switching off) does not restart it.
    while (core->ReleasesCounter() < 7) {
        // The second wave takes 5 + 2 = 7 releases. The count must be full before the game ends,
        // because a full count is what gives the late wave check something to act on. The core's
        // own check would go to Break even while Off, so staying Off is up to the driver.
        driver->InstantInstanceEnemy();
        for (Spot* s : spots) {
            if (s->Enemy()) s->Enemy()->Defeated();
        }
    }
    driver->GameOver();
    driver->CheckForWaveUpdate();
    EXPECT_EQ(driver->Status(), Status::Off);
    Frames(400);
    EXPECT_EQ(driver->Status(), Status::Off);
    EXPECT_EQ(driver->ActiveEnemies(), 0);
}

// Builds its scenes from text instead of activating a prepared one, so that a single driver field
// can be varied and the loader's error read back as a string.
class WhacAmoleSceneDataTest : public WhacTest {
protected:
    /// Builds a scene of two spots and a driver with these fields; "" when accepted, else the error.
    std::string Load(const std::string& driverFields, std::vector<std::unique_ptr<engine::Object>>* keep = nullptr) {
        const std::string spot = R"j({"type": "Kestro.BaseGames.WhacAmole.Spot"})j";
        const std::string text = R"j({"objects": [ {"name": "Spot (0)", "components": [)j" + spot +
                                 R"j(]}, {"name": "Spot (1)", "components": [)j" + spot +
                                 R"j(]}, {"name": "WhacAmole", "components": [{"type": "Kestro.BaseGames.WhacAmole.WhacAmoleBehaviour", )j" +
                                 driverFields + "}]}]}";
        std::string error;
        data_ = engine::SceneLoader::ParseScene("bad", "scenes/bad.json", text, error);
        if (!data_) return error;
        // These pointers lead into data_, which therefore has to stay alive while the objects are
        // built.
        std::vector<const engine::ObjectData*> roots;
        for (const auto& r : data_->roots) roots.push_back(&r);
        std::vector<std::unique_ptr<engine::Object>> built;
        if (!engine::SceneLoader::BuildDormant(World(), data_->file, roots, built, error)) return error;
        // The objects come back in the order of the text: the two spots, then the driver at index
        // 2. Without keep they are destroyed when this function returns.
        if (keep) *keep = std::move(built);
        return "";
    }
    // A member rather than a local, so the parsed data outlives the call for objects handed out
    // through keep. The next Load replaces it.
    std::unique_ptr<engine::SceneData> data_;
};

TEST_F(WhacAmoleSceneDataTest, BadTuningIsRefusedAtLoadNamingTheObjectAndField) {
    // Each refusal starts with the file, the object, the component type and then the field, so the
    // cases only spell out what follows.
    const std::string at = "scenes/bad.json: WhacAmole: Kestro.BaseGames.WhacAmole.WhacAmoleBehaviour.";
    const std::string spots = R"j("spots": ["Spot (0)", "Spot (1)"], )j";
    const std::string one = R"j("enemiesTemplates": ["WhacTestBase"])j";
    const std::string two = R"j("enemiesTemplates": ["WhacTestBase", "WhacTestMole"])j";
    const std::string three = R"j("enemiesTemplates": ["WhacTestBase", "WhacTestMole", "WhacTestMoleB"])j";
    struct Case {
        std::string fields;
        std::string error;  // "" when accepted
    };
    // The wave-end errors come from playing the reductions forward. With low 0.5 and reduction 0.6
    // the first wave end gives -0.1. With low 0.2 already under its minimum of 0.25, the upper
    // limit shrinks instead: 1 becomes 0.55, then 0.1, which is below 0.2, so wave end 2 is named.
    // For phases, 1 level over 2 templates is 0.5 and rounds to 0, while 2 over 3 rounds to 1.
    const std::vector<Case> cases = {
        {spots + one, ""},
        {one, at + "spots: needs at least one spot"},
        {R"j("spots": ["Spot (0)", null], )j" + one, at + "spots: item 1 is not set"},
        {spots + R"j("enemiesTemplates": [])j", at + "enemiesTemplates: needs at least one enemy template (one pool each)"},
        {spots + R"j("enemiesTemplates": ["WhacTestPlain"])j",
         at + "enemiesTemplates: item 0: template \"WhacTestPlain\" has no Kestro.BaseGames.WhacAmole.WhacAmoleEnemy on "
              "its root"},
        {spots + R"j("initialLowFrequency": 3.5, )j" + one,
         at + "initialLowFrequency: Value A cannot be greater than B (initialLowFrequency 3.5, initialHighFrequency 3)"},
        {spots + R"j("minLowFrequency": -0.5, )j" + one,
         at + "minLowFrequency: Values cannot be under 0 (minLowFrequency -0.5, minHighFrequency 1)"},
        {spots + R"j("maxLevel": 1, )j" + two,
         at + "maxLevel: maxLevel 1 over 2 enemy templates gives 0 levels per phase; 2 x maxLevel must be above the "
              "number of templates"},
        {spots + R"j("maxLevel": 2, )j" + three, ""},
        {spots + R"j("maxLevel": 0, )j" + three, ""},
        {spots + R"j("initialLowFrequency": 0.5, "minLowFrequency": 0.25, "frequencyReduction": 0.6, )j" + one,
         at + "frequencyReduction: the reduction breaks the release range at wave end 1: New lower limit value cannot "
              "be -0.1 It's negative or higher than 3"},
        {spots + R"j("initialLowFrequency": 0.2, "initialHighFrequency": 1, "minLowFrequency": 0.25, )j" +
             R"j("minHighFrequency": 0.3, "frequencyReduction": 0.45, )j" + one,
         at + "frequencyReduction: the reduction breaks the release range at wave end 2: New upper limit value cannot "
              "be 0.1 it's lower tan 0.2"},
        {spots + R"j("initialLowFrequency": 3, "frequencyReduction": 0, )j" + one,
         at + "frequencyReduction: the reduction breaks the release range at wave end 1: New lower limit value cannot "
              "be 3 It's negative or higher than 3"},
        {spots + R"j("frequencyReduction": 0, )j" + one, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fields);
        EXPECT_EQ(Load(c.fields), c.error);
    }
}

TEST_F(WhacAmoleSceneDataTest, TemplateListEditing) {
    std::vector<std::unique_ptr<engine::Object>> built;
    ASSERT_EQ(Load(R"j("spots": ["Spot (0)"], "enemiesTemplates": ["WhacTestBase"], "newEnemyGO": "WhacTestBase")j", &built),
              "");
    auto* driver = built[2]->FindComponent<WhacAmoleBehaviour>();
    ASSERT_NE(driver, nullptr);
    driver->AddNewEnemy();  // already listed
    EXPECT_EQ(driver->EnemiesTemplates().size(), 1u);
    EXPECT_TRUE(driver->HasAlreadyThisEnemy("WhacTestBase"));
    // The template name is matched with regard to case.
    EXPECT_FALSE(driver->HasAlreadyThisEnemy("whactestbase"));
    // The list has one item, so 1 is just past its end and -1 is before its start. Both are
    // ignored.
    driver->RemoveEnemyAt(1);
    driver->RemoveEnemyAt(-1);
    EXPECT_EQ(driver->EnemiesTemplates().size(), 1u);
    driver->RemoveEnemyAt(0);
    EXPECT_TRUE(driver->EnemiesTemplates().empty());
    // The refused duplicate did not clear the pending template, so it can be added now that the
    // list no longer holds it. After ClearNewEnemy the same call adds nothing.
    driver->AddNewEnemy();
    EXPECT_EQ(driver->EnemiesTemplates().size(), 1u);
    driver->ClearNewEnemy();
    driver->RemoveEnemyAt(0);
    driver->AddNewEnemy();
    EXPECT_TRUE(driver->EnemiesTemplates().empty());
}

}  // namespace
}  // namespace whac_test
