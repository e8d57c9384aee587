/*
 * Runs pools inside a live test world and checks which copies they hand out, using templates
 * written to a temporary asset directory. The shared helper builds a pool switched off, fills in
 * its settings and then switches it on, because enabling is what makes the initial copies. A copy
 * counts as taken only once the caller activates it, so the tests switch copies on and off to
 * steer what the next request returns. A probe component in one template counts lifecycle steps in
 * static counters, which are zeroed before each test. The last test goes through the scene loader
 * instead and compares its error texts.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Registry.h"
#include "engine/core/World.h"
#include "engine/scene/ObjectData.h"
#include "engine/scene/SceneLoader.h"
#include "framework/spawning/Pool.h"
#include "framework/spawning/PoolExhaustedException.h"
#include "tests/support/EngineFixture.h"

namespace {

using Kestro::Utilities::Spawning::Pool;
using Kestro::Utilities::Spawning::Exceptions::PoolExhaustedException;

/// Counts the lifecycle steps of pooled copies.
class PoolProbe : public engine::Component {
public:
    // Static because the copies are built from the template, so a test has no probe of its own to
    // ask; the counts are totals over all copies.
    static int creates;
    static int enables;
    static int firstFrames;

protected:
    void OnCreate() override { ++creates; }
    void OnEnable() override { ++enables; }
    void OnFirstFrame() override { ++firstFrames; }
};
int PoolProbe::creates = 0;
int PoolProbe::enables = 0;
int PoolProbe::firstFrames = 0;
// The registered name is the one Crate.json gives as its component type; the two must match for
// the template to build a probe.
ENGINE_REGISTER_COMPONENT(PoolProbe, "PoolTest.Probe");

class PoolTest : public testing_support::EngineTest {
protected:
    // The counters are static and would carry over from the test before. The asset directory is
    // global too, so the old one is saved before it is replaced, and the template files are
    // written before anything loads them.
    void SetUp() override {
        EngineTest::SetUp();
        PoolProbe::creates = PoolProbe::enables = PoolProbe::firstFrames = 0;
        dir_ = testing_support::TempDir("pool");
        std::filesystem::create_directories(dir_ + "/templates");
        std::ofstream(dir_ + "/templates/Crate.json")
            << R"({"name": "Crate", "position": [1, 2, 0], "components": [{"type": "PoolTest.Probe"}]})";
        std::ofstream(dir_ + "/templates/Lamp.json") << R"({"name": "Lamp", "on": false})";
        previousAssets_ = engine::SceneLoader::AssetDir();
        engine::SceneLoader::SetAssetDir(dir_);
    }
    void TearDown() override {
        EngineTest::TearDown();
        engine::SceneLoader::SetAssetDir(previousAssets_);
        std::filesystem::remove_all(dir_);
    }
    const engine::ObjectTemplate* Template(const std::string& name) {
        std::string error;
        const engine::ObjectTemplate* t = engine::SceneLoader::Template(name, error);
        EXPECT_NE(t, nullptr) << error;
        return t;
    }
    /// A pool configured before its first enable, as scene data would do it.
    Pool* MakePool(int initialObjects, bool canSpawn, const std::string& templateName = "Crate") {
        // The holder is off while the fields are set, so the pool's first enable, at the last
        // switch, already sees the count, the template and the scale. Attached to an active holder
        // it would enable with the defaults.
        engine::Object* holder = World().CreateObject("Pool");
        holder->Switch(false);
        Pool* pool = holder->AttachComponent<Pool>();
        pool->initialObjects = initialObjects;
        pool->canSpawn = canSpawn;
        pool->objectTemplate = Template(templateName);
        pool->scale = {2.0f, 2.0f, 2.0f};
        holder->Switch(true);
        return pool;
    }
    static std::vector<engine::Object*> Copies(Pool& pool, int n) {
        // Taking without activating returns the same copy, so activate to walk the list.
        std::vector<engine::Object*> out;
        // Each request returns the lowest free copy, so activating it moves the next request on to
        // the following one. With n above the pool's size the walk would throw or grow the pool,
        // depending on canSpawn. Afterwards all the copies are switched off, and so free again, in
        // pool order.
        for (int i = 0; i < n; ++i) {
            out.push_back(pool.GetObject());
            out.back()->Switch(true);
        }
        for (engine::Object* o : out) o->Switch(false);
        return out;
    }

    std::string dir_;
    std::string previousAssets_;
};

TEST_F(PoolTest, EnablingTopsUpWithInactiveCopiesAtTheSceneRootOnce) {
    Pool* pool = MakePool(3, false);
    EXPECT_EQ(pool->Size(), 3);
    EXPECT_EQ(PoolProbe::creates, 3);
    const auto copies = Copies(*pool, 3);
    for (engine::Object* c : copies) {
        EXPECT_EQ(c->Name(), "Crate(Clone)");
        EXPECT_EQ(c->Parent(), nullptr);
        // The position comes from the template, (1, 2, 0), while the scale comes from the pool's
        // own field, which MakePool sets to 2.
        EXPECT_EQ(c->Position().x, 1.0f);
        EXPECT_EQ(c->LocalScale().x, 2.0f);
    }
    // Pool has a GetObject of its own that hands out copies, and it hides the component's; the
    // qualified call reaches the object that holds the pool.
    engine::Object& holder = pool->Component::GetObject();
    holder.Switch(false);
    holder.Switch(true);
    EXPECT_EQ(pool->Size(), 3) << "enabling again makes none";
    pool->initialObjects = 1;
    holder.Switch(false);
    holder.Switch(true);
    EXPECT_EQ(pool->Size(), 3) << "lowering the count removes nothing";
    pool->initialObjects = 4;
    pool->scale = {3.0f, 3.0f, 3.0f};
    // Called directly, without switching the holder: it tops up from 3 to 4 and applies the new
    // scale to the older copies as well, which the check on the first copy shows.
    pool->Initialize();
    EXPECT_EQ(pool->Size(), 4);
    EXPECT_EQ(copies[0]->LocalScale().x, 3.0f) << "every copy is rescaled";
}

TEST_F(PoolTest, FreeCopiesAreReusedLowestFirstAndThePoolGrowsOrRefuses) {
    Pool* pool = MakePool(3, false);
    const auto c = Copies(*pool, 3);
    // With the middle copy taken, the free ones are 0 and 2, so 0 has to come first and 2 only
    // after 0 is activated.
    c[1]->Switch(true);
    EXPECT_EQ(pool->GetObject(), c[0]);
    EXPECT_EQ(pool->GetObject(), c[0]) << "until the caller activates it";
    c[0]->Switch(true);
    EXPECT_EQ(pool->GetObject(), c[2]);
    c[2]->Switch(true);
    // All three copies are active here and canSpawn is false, so the request throws and the size
    // stays at 3.
    try {
        pool->GetObject();
        FAIL() << "expected PoolExhaustedException";
    } catch (const PoolExhaustedException& e) {
        EXPECT_STREQ(e.what(),
                     "Pool objects exhausted and pool is configured to not spawn new objects, consider increasing "
                     "initial objects or allow spawning");
    }
    EXPECT_EQ(pool->Size(), 3);

    // The flag is read at each request, so the same pool can grow from now on without being
    // enabled again.
    pool->canSpawn = true;
    engine::Object* grown = pool->GetObject();
    EXPECT_EQ(pool->Size(), 4);
    EXPECT_TRUE(grown->SwitchedOn()) << "a copy made on demand keeps the template's active state";
    EXPECT_EQ(grown->LocalScale().x, 2.0f);
    // A freed copy is preferred to a new one: the pool may still spawn, but it returns copy 1.
    c[1]->Switch(false);
    EXPECT_EQ(pool->GetObject(), c[1]);

    // Inactive through its parent counts as free.
    engine::Object* shelf = World().CreateObject("Shelf");
    // Copy 0 stays switched on itself and is inactive only through the shelf. Copy 1 is taken
    // again so that copy 0 is the only free one left.
    shelf->Switch(false);
    c[0]->SetParent(shelf);
    c[1]->Switch(true);
    EXPECT_EQ(pool->GetObject(), c[0]);

    // First-frame steps run once, at the first use only.
    c[0]->SetParent(nullptr);
    // Back at the root, copy 0 is active again, so all four copies are active in this frame, the
    // first one the test runs. Their first-frame steps all fall in it.
    Frames(1);
    const int firstFrames = PoolProbe::firstFrames;
    c[2]->Switch(false);
    c[2]->Switch(true);
    Frames(2);
    EXPECT_EQ(PoolProbe::firstFrames, firstFrames);
    EXPECT_EQ(firstFrames, 4) << "the copies that were ever active: 0, 1, 2 and the grown one";
}

TEST_F(PoolTest, AnInactiveTemplateGivesInactiveCopiesOnDemand) {
    // With no initial copies the first request has to spawn. The Lamp template is off, so its copy
    // comes back inactive, still counts as free, and is returned again instead of a second one
    // being made.
    Pool* pool = MakePool(0, true, "Lamp");
    engine::Object* a = pool->GetObject();
    EXPECT_FALSE(a->SwitchedOn());
    EXPECT_EQ(pool->GetObject(), a);
    EXPECT_EQ(pool->Size(), 1);
}

TEST_F(PoolTest, APoolAddedAtRunTimeStartsWithTheDefaults) {
    engine::Object* holder = World().CreateObject("Holder");
    Pool* pool = holder->AttachComponent<Pool>();
    EXPECT_EQ(pool->Size(), 0);
    pool->initialObjects = 2;
    pool->objectTemplate = Template("Crate");
    EXPECT_EQ(pool->Size(), 0) << "values set afterwards wait for the next enable or request";
    // A request does not top up to initialObjects: the pool is still empty and canSpawn is false
    // by default, so it throws although the count is 2.
    EXPECT_THROW(pool->GetObject(), PoolExhaustedException);
    pool->canSpawn = true;
    EXPECT_NE(pool->GetObject(), nullptr);
    EXPECT_EQ(pool->Size(), 1);
    // The copy made on request counts towards initialObjects, so enabling adds just one, from 1 to
    // 2.
    holder->Switch(false);
    holder->Switch(true);
    EXPECT_EQ(pool->Size(), 2);

    // Without a template nothing is made, and the pool says so.
    Pool* empty = World().CreateObject("Empty")->AttachComponent<Pool>();
    // Spawning is allowed so that the request gets as far as needing a template; the result is
    // then null and a log line, not an exception.
    empty->canSpawn = true;
    EXPECT_EQ(empty->GetObject(), nullptr);
    EXPECT_TRUE(Logged("Pool on Empty: no objectTemplate is set, no copy made"));
}

TEST_F(PoolTest, ClearedAndDestroyedCopiesAreForgotten) {
    Pool* pool = MakePool(3, true);
    const auto c = Copies(*pool, 3);
    // These references turn false once their object is destroyed, so they can be tested after the
    // raw pointers in c have become invalid.
    engine::Ref<engine::Object> first(c[0]);
    engine::Ref<engine::Object> third(c[2]);
    World().Destroy(c[1]);
    Frames(1);
    EXPECT_EQ(pool->Size(), 2) << "a copy destroyed elsewhere is dropped";
    // Copy 0 is taken and copy 1 is gone, which leaves copy 2 as the next free one.
    c[0]->Switch(true);
    EXPECT_EQ(pool->GetObject(), c[2]);

    pool->Clear();
    EXPECT_EQ(pool->Size(), 0);
    Frames(1);
    EXPECT_FALSE(first) << "Clear destroys the copies at the end of the frame";
    EXPECT_FALSE(third);
    // A cleared pool is still usable. The request makes a single copy and does not refill to the
    // initial 3.
    engine::Ref<engine::Object> fresh(pool->GetObject());
    EXPECT_TRUE(fresh);
    EXPECT_EQ(pool->Size(), 1);
}

TEST_F(PoolTest, SceneDataWithoutATemplateOrWithANegativeCountIsRefused) {
    struct Case {
        std::string fields;
        std::string error;
    };
    const std::string at = "scenes/pool.json: Spawner: Kestro.Utilities.Spawning.Pool.";
    const std::vector<Case> cases = {
        {R"("objectTemplate": "Crate", "initialObjects": 2)", ""},
        {R"("initialObjects": 2)", at + "objectTemplate: a required reference is not set"},
        {R"("objectTemplate": null)", at + "objectTemplate: a required reference is not set"},
        {R"("objectTemplate": "Crate", "initialObjects": -1)", at + "initialObjects: must be 0 or more, found -1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fields);
        const std::string text = R"({"objects": [{"name": "Spawner", "components": [{"type": "Kestro.Utilities.Spawning.Pool", )" +
                                 c.fields + "}]}]}";
        std::string error;
        // The text is well-formed JSON in each case, so parsing succeeds; the field rules are
        // applied when the objects are built.
        auto data = engine::SceneLoader::ParseScene("pool", "scenes/pool.json", text, error);
        ASSERT_NE(data, nullptr) << error;
        // The roots are pointers into data, which therefore has to stay alive through the build.
        std::vector<const engine::ObjectData*> roots{&data->roots[0]};
        std::vector<std::unique_ptr<engine::Object>> built;
        engine::SceneLoader::BuildDormant(World(), data->file, roots, built, error);
        EXPECT_EQ(error, c.error);
    }
}

}  // namespace
