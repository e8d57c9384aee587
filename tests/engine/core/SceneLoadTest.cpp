// Scene data checked at load: each bad scene is refused with the file, the object and the field.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Registry.h"
#include "engine/core/SceneSource.h"
#include "engine/core/World.h"
#include "engine/scene/SceneLoader.h"
#include "engine/time/Time.h"
#include "tests/support/EngineFixture.h"

namespace {

// Writes small scene and template files into a temporary asset folder, loads them through the
// world and checks the objects that result or the message that refuses them. The fixture points
// the scene loader at that folder and puts the old one back afterwards. Component types defined
// here give the scenes fields, references and a validation rule to work on, and the last of them
// logs its life cycle. A refused load must leave the active scene as it was, so the tests of bad
// data first activate a good scene and check that it is still there after each case.
class Target : public engine::Component {};

// Has one field of each kind the tests feed from scene data: numbers, text, a vector, a list, and
// references to an object or to a component. The initial values are what a field keeps when the
// scene does not name it.
class Configured : public engine::Component {
public:
    int count = 0;
    unsigned releases = 0;
    float speed = 1.0f;
    std::string label;
    engine::Vec3 offset{};
    engine::Ref<engine::Object> other;
    engine::Ref<Target> target;
    // The one reference that must be set; a scene that leaves it out is refused, while other and
    // target may stay empty.
    engine::Ref<Target> required;
    std::vector<int> values;
    // The field names here are the keys used in the scene files and in the error messages.
    // Required applies to the field declared just before it, so moving that line would make a
    // different field compulsory.
    static void Describe(engine::TypeBuilder<Configured>& b) {
        b.Field("count", &Configured::count)
            .Field("releases", &Configured::releases)
            .Field("speed", &Configured::speed)
            .Field("label", &Configured::label)
            .Field("offset", &Configured::offset)
            .Field("other", &Configured::other)
            .Field("target", &Configured::target)
            .Field("required", &Configured::required)
            .Required()
            .Field("values", &Configured::values)
            .Validate([](const Configured& c, engine::ValidationReport& r) {
                // Catches values that have the right type but break a rule: -1 is a good integer
                // and fits the field, but is refused here.
                if (c.count < 0) r.Fail("count", "must be 0 or more");
            });
    }
};

class SceneLoadTest : public testing_support::EngineTest {
protected:
    // The asset folder is static state of the loader, so the previous one is kept for TearDown.
    // The folder is set before a test writes its files, and every test starts with no scenes in
    // it.
    void SetUp() override {
        EngineTest::SetUp();
        dir_ = testing_support::TempDir("scenes");
        std::filesystem::create_directories(dir_ + "/scenes");
        previous_ = engine::SceneLoader::AssetDir();
        engine::SceneLoader::SetAssetDir(dir_);
    }
    // The loader is turned away from the temporary folder before the folder is deleted.
    void TearDown() override {
        engine::SceneLoader::SetAssetDir(previous_);
        EngineTest::TearDown();
        std::filesystem::remove_all(dir_);
    }
    // The temporary stream is closed at the end of the statement, so the file is complete before
    // the test asks for the scene by its bare name.
    void Write(const std::string& name, const std::string& text) {
        std::ofstream(dir_ + "/scenes/" + name + ".json") << text;
    }
    void WriteTemplate(const std::string& name, const std::string& text) {
        std::filesystem::create_directories(dir_ + "/templates");
        std::ofstream(dir_ + "/templates/" + name + ".json") << text;
        // Drops what the loader has kept, so a template written under a name used before is read
        // afresh.
        engine::SceneLoader::ClearCaches();
    }
    std::string dir_, previous_;
};

// Wraps the JSON of one component in a full scene. The component lands on Root/Thing, which is why
// the expected messages name that path, and a separate object T carries a Target for references to
// point at.
std::string Scene(const std::string& component) {
    return R"({"objects": [ {"name": "T", "components": [{"type": "Test.Target"}]},
      {"name": "Root", "children": [ {"name": "Thing", "components": [)" +
           component + R"(]} ]} ]})";
}

TEST_F(SceneLoadTest, AGoodSceneLoadsWithItsReferences) {
    // The offset gives only two numbers, and z must then be 0. "T" names an object in each of the
    // three references; for target and required the loader must go on to find the Target component
    // on it.
    Write("good", Scene(R"({"type": "Test.Configured", "count": 3, "speed": 2.5, "label": "hi", "offset": [1, 2],
        "other": "T", "target": "T", "required": "T", "values": [1, 2, 3]})"));
    ASSERT_TRUE(World().ActivateSceneNow("good"));
    EXPECT_EQ(World().ActiveSceneName(), "good");
    auto* c = World().FindPath("Root/Thing")->FindComponent<Configured>();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->count, 3);
    EXPECT_EQ(c->label, "hi");
    EXPECT_EQ(c->offset, (engine::Vec3{1, 2, 0}));
    EXPECT_EQ(c->target.get(), World().FindPath("T")->FindComponent<Target>());
    EXPECT_EQ(c->values.size(), 3u);
    EXPECT_TRUE(Traced("scene good"));
}

TEST_F(SceneLoadTest, BadScenesAreRefusedWithTheFileObjectAndField) {
    const struct {
        const char* name;
        std::string text;
        const char* message;
    } cases[] = {
        {"malformed", "{\"objects\": [\n  {\"name\": \"A\",,}\n]}", "scenes/malformed.json:2:"},
        {"unknowncomp", Scene(R"({"type": "NoSuchComponent"})"), "scenes/unknowncomp.json: Root/Thing: unknown component \"NoSuchComponent\""},
        {"unknownfield", Scene(R"({"type": "Test.Configured", "required": "T", "sped": 2})"),
         "scenes/unknownfield.json: Root/Thing: Test.Configured: unknown field \"sped\""},
        {"wrongtype", Scene(R"({"type": "Test.Configured", "required": "T", "count": "three"})"),
         "scenes/wrongtype.json: Root/Thing: Test.Configured.count: expected an integer, found a text"},
        {"unresolved", Scene(R"({"type": "Test.Configured", "required": "T", "other": "Nowhere/Else"})"),
         "scenes/unresolved.json: Root/Thing: Test.Configured.other: no object \"Nowhere/Else\""},
        {"wrongcomponent", Scene(R"({"type": "Test.Configured", "required": "Root"})"),
         "scenes/wrongcomponent.json: Root/Thing: Test.Configured.required: object \"Root\" has no Test.Target"},
        {"unset", Scene(R"({"type": "Test.Configured"})"),
         "scenes/unset.json: Root/Thing: Test.Configured.required: a required reference is not set"},
        {"invalid", Scene(R"({"type": "Test.Configured", "required": "T", "count": -1})"),
         "scenes/invalid.json: Root/Thing: Test.Configured.count: must be 0 or more"},
        {"badlist", Scene(R"({"type": "Test.Configured", "required": "T", "values": [1, "x"]})"),
         "scenes/badlist.json: Root/Thing: Test.Configured.values: item 1: expected an integer"},
        {"negativeunsigned", Scene(R"({"type": "Test.Configured", "required": "T", "releases": -1})"),
         "scenes/negativeunsigned.json: Root/Thing: Test.Configured.releases: value -1 is out of range (must be 0 or more)"},
        {"noname", R"({"objects": [ {"tag": "x"} ]})", "scenes/noname.json: ?: an object needs a name"},
        // names from before the engine's vocabulary settled are refused with the current one
        {"oldtype", Scene(R"({"type": "Rigidbody2D"})"),
         "scenes/oldtype.json: Root/Thing: unknown component \"Rigidbody2D\" (now \"Body2D\")"},
        {"oldfield", R"({"objects": [ {"name": "B", "components": [{"type": "Body2D", "linearDrag": 1}]} ]})",
         "scenes/oldfield.json: B: Body2D: unknown field \"linearDrag\" (now \"linearDamping\")"},
        {"oldkey", R"({"objects": [ {"name": "A", "active": false} ]})",
         "scenes/oldkey.json: A: unknown key \"active\" (now \"on\")"},
    };
    // A good scene must be active first, or the check that the previous scene survives would have
    // nothing to compare with.
    Write("keep", Scene(R"({"type": "Test.Target"})"));
    ASSERT_TRUE(World().ActivateSceneNow("keep"));
    for (const auto& c : cases) {
        Write(c.name, c.text);
        // Without this a message left by an earlier case could satisfy the check of this one.
        engine::Log::ClearCaptured();
        EXPECT_FALSE(World().ActivateSceneNow(c.name)) << c.name;
        EXPECT_TRUE(Logged(c.message)) << c.name << ": " << (engine::Log::Captured().empty() ? "" : engine::Log::Captured().back());
        EXPECT_EQ(World().ActiveSceneName(), "keep") << "the previous scene keeps running";
    }
}

// A panel template: a root with two configured parts, one of them twice a Test.Target.
constexpr const char* kPanel = R"({"name": "Panel", "components": [{"type": "Test.Target"}, {"type": "Test.Configured", "required": "Panel", "count": 1}],
    "children": [ {"name": "Title", "components": [{"type": "Test.Configured", "required": "Panel", "label": "title", "speed": 3}]},
                  {"name": "Twice", "components": [{"type": "Test.Target"}, {"type": "Test.Target"}]} ]})";

// Places the Panel template beside an object T that lies outside it. The argument is pasted in as
// raw JSON, so a case can also pass a value of the wrong shape, such as a list.
std::string Placed(const std::string& set) {
    return R"({"objects": [ {"name": "T", "components": [{"type": "Test.Target"}]},
      {"template": "Panel", "set": )" + set + "} ]}";
}

// The keys of set are paths inside the template, with "." for its root, then component types, then
// fields. So "." with count 7 replaces the root's 1, while Title keeps its speed of 3 because only
// label, target and enabled are given.
TEST_F(SceneLoadTest, APlacedTemplateSetsFieldsOfItsPartsAndKeepsTheRest) {
    WriteTemplate("Panel", kPanel);
    Write("placed", Placed(R"({".": {"Test.Configured": {"count": 7}},
        "Title": {"Test.Configured": {"label": "Pause", "target": "T", "enabled": false}}})"));
    ASSERT_TRUE(World().ActivateSceneNow("placed"));
    auto* root = World().FindPath("Panel")->FindComponent<Configured>();
    auto* title = World().FindPath("Panel/Title")->FindComponent<Configured>();
    EXPECT_EQ(root->count, 7);
    EXPECT_EQ(title->label, "Pause");
    EXPECT_EQ(title->speed, 3.0f) << "a field not set keeps the template's value";
    EXPECT_EQ(title->target.get(), World().FindPath("T")->FindComponent<Target>()) << "references resolve in the scene";
    EXPECT_FALSE(title->Enabled());
    // The template itself is untouched: a copy placed without "set" has its own values.
    Write("plain", R"({"objects": [ {"template": "Panel"} ]})");
    // Loading the same template again without clearing the caches shows that the overrides went
    // into the placed copy and not into the kept template.
    ASSERT_TRUE(World().ActivateSceneNow("plain"));
    EXPECT_EQ(World().FindPath("Panel/Title")->FindComponent<Configured>()->label, "title");
}

// Overrides pass through the same checks as fields in a scene: the template's count of 1 is valid,
// but the -2 set over it must still be refused, so validation has to see the final value. Twice
// carries two Test.Target components, and the type alone cannot pick one of them.
TEST_F(SceneLoadTest, BadTemplateOverridesAreRefusedWithTheFileObjectAndField) {
    WriteTemplate("Panel", kPanel);
    const struct {
        const char* name;
        std::string text;
        const char* message;
    } cases[] = {
        {"nopath", Placed(R"({"Titel": {"Test.Configured": {"label": "x"}}})"),
         "scenes/nopath.json: Panel: set: no object \"Titel\" in template \"Panel\""},
        {"nocomponent", Placed(R"({"Title": {"Test.Target": {}}})"),
         "scenes/nocomponent.json: Panel/Title: set: no component \"Test.Target\" on this object"},
        {"oldcomponent", Placed(R"({"Title": {"Rigidbody2D": {}}})"),
         "scenes/oldcomponent.json: Panel/Title: set: no component \"Rigidbody2D\" on this object (now \"Body2D\")"},
        {"twice", Placed(R"({"Twice": {"Test.Target": {"enabled": false}}})"),
         "scenes/twice.json: Panel/Twice: set: more than one Test.Target on this object; set cannot tell which"},
        {"nofield", Placed(R"({"Title": {"Test.Configured": {"lable": "x"}}})"),
         "scenes/nofield.json: Panel/Title: set: Test.Configured: unknown field \"lable\""},
        {"badvalue", Placed(R"({"Title": {"Test.Configured": {"count": "three"}}})"),
         "scenes/badvalue.json: Panel/Title: Test.Configured.count: expected an integer, found a text"},
        {"badreference", Placed(R"({"Title": {"Test.Configured": {"target": "Nowhere"}}})"),
         "scenes/badreference.json: Panel/Title: Test.Configured.target: no object \"Nowhere\""},
        {"invalid", Placed(R"({".": {"Test.Configured": {"count": -2}}})"),
         "scenes/invalid.json: Panel: Test.Configured.count: must be 0 or more"},
        {"notype", Placed(R"({"Title": {"Test.Configured": {"type": "Test.Target"}}})"),
         "scenes/notype.json: Panel/Title: set: Test.Configured: the type of a component cannot be set"},
        {"shape", Placed(R"(["Title"])"), "scenes/shape.json: Panel: set: expected {\"path\": {\"Component\": {\"field\": value}}}"},
        {"notemplate", R"({"objects": [ {"name": "A", "set": {}} ]})",
         "scenes/notemplate.json: A: set: only an object placed from a template sets fields of its parts"},
    };
    Write("keep", Scene(R"({"type": "Test.Target"})"));
    ASSERT_TRUE(World().ActivateSceneNow("keep"));
    for (const auto& c : cases) {
        Write(c.name, c.text);
        // Each case must produce its own message, so the lines of the one before are dropped.
        engine::Log::ClearCaptured();
        EXPECT_FALSE(World().ActivateSceneNow(c.name)) << c.name;
        EXPECT_TRUE(Logged(c.message)) << c.name << ": " << (engine::Log::Captured().empty() ? "" : engine::Log::Captured().back());
        EXPECT_EQ(World().ActiveSceneName(), "keep");
    }
}

TEST_F(SceneLoadTest, AnUnknownSceneNameIsALoggedErrorNamingTheKnownScenes) {
    Write("alpha", R"({"objects": []})");
    // The message lists the scenes found in the folder, and alpha is the only file this test has
    // written.
    EXPECT_FALSE(World().LoadScene("beta"));
    EXPECT_TRUE(Logged("unknown scene \"beta\"; known scenes: alpha"));
}

// The world reads scenes and copies templates through the source the loader installs; with
// none installed it refuses them by name and keeps running the scene it has.
TEST_F(SceneLoadTest, WithoutASceneSourceScenesAndCopiesAreRefusedByName) {
    Write("keep", R"({"objects": [{"name": "Kept"}]})");
    Write("next", R"({"objects": []})");
    std::filesystem::create_directories(dir_ + "/templates");
    std::ofstream(dir_ + "/templates/Crate.json") << R"({"name": "Crate"})";
    std::string error;
    // The template is read while the loader is still installed, so the null results further down
    // come from the copying and not from a failed read.
    const engine::ObjectTemplate* crate = engine::SceneLoader::Template("Crate", error);
    ASSERT_NE(crate, nullptr) << error;
    ASSERT_TRUE(World().ActivateSceneNow("keep"));

    engine::SceneSource* loader = engine::World::GetSceneSource();
    ASSERT_NE(loader, nullptr) << "the scene loader installs itself";
    // The source is static and outlives the test. A failed ASSERT returns from the test at once,
    // so a destructor puts the loader back on every way out.
    struct Restore {
        engine::SceneSource* source;
        ~Restore() { engine::World::SetSceneSource(source); }
    } restore{loader};
    engine::World::SetSceneSource(nullptr);

    EXPECT_FALSE(World().LoadScene("next"));
    EXPECT_TRUE(Logged("scene \"next\" refused: no scene source is installed"));
    EXPECT_EQ(World().LoadSceneAsync("next"), nullptr);
    EXPECT_FALSE(World().ActivateSceneNow("next"));
    EXPECT_TRUE(World().KnownScenes().empty());
    // Both overloads, with and without a position, have to refuse.
    EXPECT_EQ(World().Instantiate(*crate), nullptr);
    EXPECT_EQ(World().Instantiate(*crate, engine::Vec3{1, 2, 0}), nullptr);
    EXPECT_TRUE(Logged("cannot copy a template: no scene source is installed"));
    // Frames must still run without a source; only loading and copying depend on it.
    Frames(2);
    EXPECT_EQ(World().ActiveSceneName(), "keep");
    EXPECT_NE(World().FindObject("Kept"), nullptr);

    // With the loader back the same template can be copied and the same scene activated, so the
    // refusals left nothing broken behind. The guard sets the same pointer again when the test
    // ends.
    engine::World::SetSceneSource(loader);
    ASSERT_NE(World().Instantiate(*crate), nullptr);
    EXPECT_NE(World().FindObject("Crate(Clone)"), nullptr);
    EXPECT_TRUE(World().ActivateSceneNow("next"));
}

// The game's folder and the added one both hold a scene called "both", with different objects in
// them, so the object found after loading tells which file was used. The scene "extra" and its
// template exist only in the added folder.
TEST_F(SceneLoadTest, AnAddedAssetFolderIsSearchedAfterTheGamesOwn) {
    namespace fs = std::filesystem;
    const std::string extra = testing_support::TempDir("scenes-extra");
    fs::create_directories(extra + "/assets/scenes");
    fs::create_directories(extra + "/assets/templates");
    fs::create_directories(extra + "/generated/art");
    Write("both", R"({"objects": [{"name": "FromTheGame"}]})");
    std::ofstream(extra + "/assets/scenes/both.json") << R"({"objects": [{"name": "FromTheExtra"}]})";
    // The raw string needs the delimiter j because the name "Box (1)" contains a closing bracket
    // followed by a quote, which would end a plain one.
    std::ofstream(extra + "/assets/scenes/extra.json") << R"j({"objects": [{"template": "Box", "name": "Box (1)"}]})j";
    std::ofstream(extra + "/assets/templates/Box.json") << R"({"name": "Box", "components": [{"type": "Test.Target"}]})";
    std::ofstream(extra + "/generated/art/Only.png") << "png";
    engine::SceneLoader::AddAssetRoot(extra + "/assets", extra + "/generated");

    EXPECT_EQ(engine::SceneLoader::AssetRoots(), (std::vector<std::string>{dir_, extra + "/assets"}));
    const std::vector<std::string> names = engine::SceneLoader::SceneNames();
    // A scene found in two folders must be listed once.
    EXPECT_EQ(std::count(names.begin(), names.end(), "both"), 1);
    EXPECT_EQ(std::count(names.begin(), names.end(), "extra"), 1);
    ASSERT_TRUE(World().ActivateSceneNow("both"));
    EXPECT_NE(World().FindObject("FromTheGame"), nullptr) << "the game's own folder comes first";
    ASSERT_TRUE(World().ActivateSceneNow("extra"));
    ASSERT_NE(World().FindObject("Box (1)"), nullptr);
    EXPECT_NE(World().FindObject("Box (1)")->FindComponent<Target>(), nullptr);
    EXPECT_EQ(engine::SceneLoader::GeneratedPath("art/Only.png"), extra + "/generated/art/Only.png");
    // A file found in no folder gives the path under the main generated folder, so the caller gets
    // a path and not an empty text.
    EXPECT_EQ(engine::SceneLoader::GeneratedPath("art/Nowhere.png"), engine::SceneLoader::GeneratedDir() + "/art/Nowhere.png");
    EXPECT_FALSE(World().LoadScene("neither"));
    // TearDown removes only the fixture's own folder, so this second one is deleted here.
    fs::remove_all(extra);
}

// Progress stops at 0.9 while the new scene waits for permission, and the old scene stays active
// however many frames pass. Once activation is allowed, a single frame completes the switch and
// the old objects are gone.
TEST_F(SceneLoadTest, BackgroundLoadHoldsAtNinetyPercentUntilAllowed) {
    Write("a", R"({"objects": [ {"name": "A"} ]})");
    Write("b", R"({"objects": [ {"name": "B"} ]})");
    ASSERT_TRUE(World().ActivateSceneNow("a"));
    auto load = World().LoadSceneAsync("b");
    ASSERT_TRUE(load);
    Frames(5);
    EXPECT_FLOAT_EQ(load->Progress(), 0.9f);
    EXPECT_FALSE(load->IsDone());
    EXPECT_EQ(World().ActiveSceneName(), "a");
    load->SetAllowSceneActivation(true);
    Frames(1);
    EXPECT_TRUE(load->IsDone());
    EXPECT_EQ(World().ActiveSceneName(), "b");
    EXPECT_EQ(World().FindObject("A"), nullptr);
    EXPECT_NE(World().FindObject("B"), nullptr);
}

// Shared by all Noisy components, since the test is about the order of steps across different
// objects.
std::vector<std::string> gOrder;
// Logs each life cycle step with its label. The label comes from the scene data and must be filled
// in before OnCreate runs, or the line would read ".create" with nothing in front.
class Noisy : public engine::Component {
public:
    std::string label;
    static void Describe(engine::TypeBuilder<Noisy>& b) { b.Field("label", &Noisy::label); }

protected:
    void OnCreate() override { gOrder.push_back(label + ".create"); }
    void OnDisable() override { gOrder.push_back(label + ".disable"); }
    void OnDestroy() override { gOrder.push_back(label + ".destroy"); }
};

TEST_F(SceneLoadTest, ASwitchRunsTheOldScenesStepsBeforeTheNewOnesAndKeepsSurvivors) {
    Write("one", R"({"objects": [ {"name": "Old", "components": [{"type": "Test.Noisy", "label": "old"}]},
                                   {"name": "Keep", "components": [{"type": "Test.Noisy", "label": "keep"}]} ]})");
    Write("two", R"({"objects": [ {"name": "New", "components": [{"type": "Test.Noisy", "label": "new"}]} ]})");
    gOrder.clear();
    ASSERT_TRUE(World().ActivateSceneNow("one"));
    // Marks the object as a survivor; it must log neither a disable nor a destroy during the
    // switch.
    World().FindObject("Keep")->KeepAcrossScenes();
    // Drops the create lines of the first scene, so that the log holds only what the switch itself
    // causes.
    gOrder.clear();
    // Unlike ActivateSceneNow, this only requests the switch: it returns true while "one" is still
    // active, and the frame below carries it out.
    ASSERT_TRUE(World().LoadScene("two"));
    EXPECT_EQ(World().ActiveSceneName(), "one") << "a load at once takes effect at the end of the frame";
    Frames(1);
    EXPECT_EQ(gOrder, (std::vector<std::string>{"old.disable", "old.destroy", "new.create"}));
    EXPECT_NE(World().FindObject("Keep"), nullptr);
}

}  // namespace

// The texts are the type names that the scene files and the expected messages above use, so a
// change here must be made there too.
ENGINE_REGISTER_COMPONENT(Target, "Test.Target");
ENGINE_REGISTER_COMPONENT(Configured, "Test.Configured");
ENGINE_REGISTER_COMPONENT(Noisy, "Test.Noisy");
