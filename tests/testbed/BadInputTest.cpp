// Kept with the test bed: its rows reach the framework's pool and the bench workload too.
// Input no loader can use, from any file a user or a mistake can give: every case is refused
// with a message naming where it is, and nothing aborts, overflows the stack or lets a value
// beyond range through.
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/animation/Animation.h"
#include "engine/animation/AnimationController.h"
#include "engine/app/ScriptInput.h"
#include "engine/core/World.h"
#include "engine/data/KeyValueStore.h"
#include "engine/core/Registry.h"
#include "engine/scene/SceneLoader.h"
#include "engine/data/Value.h"
#include "engine/physics/Body2D.h"
#include "engine/physics/CircleShape2D.h"
#include "engine/render/ParticleSystem.h"
#include "tests/support/EngineFixture.h"

namespace {

class Numbers : public engine::Component {
public:
    int whole = 0;
    float real = 0.0f;
    engine::Vec3 point{};
    static void Describe(engine::TypeBuilder<Numbers>& b) {
        b.Field("whole", &Numbers::whole).Field("real", &Numbers::real).Field("point", &Numbers::point);
    }
};
ENGINE_REGISTER_COMPONENT(Numbers, "Test.Numbers");

/// Counts the calls of its operations "Beat" and "Add" (animation events, buttons).
class Beats : public engine::Component {
public:
    int count = 0;
    void Beat() { ++count; }
    void Add(int n) { count += n; }
    static void Describe(engine::TypeBuilder<Beats>& b) { b.Operation("Beat", &Beats::Beat).Operation("Add", &Beats::Add); }
};
ENGINE_REGISTER_COMPONENT(Beats, "Test.Beats");

std::string Nested(size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); }

/// A scene whose one object is nested `depth` levels deep.
std::string DeepScene(size_t depth) {
    std::string s = R"({"objects": [)";
    for (size_t i = 0; i < depth; ++i) s += R"({"name": "n", "children": [)";
    for (size_t i = 0; i < depth; ++i) s += "]}";
    return s + "]}";
}

TEST(BadInputTest, JsonBeyondRangeOrTooDeepIsRefusedWithItsPlace) {
    const std::pair<std::string, std::string> cases[] = {
        {R"([{"frame": 10, "tap": [1e400, 300]}])", "1:24: the number 1e400 is beyond the range of a float"},
        {"{\n  \"x\": 5e855\n}", "2:8: the number 5e855 is beyond the range of a float"},
        {"[1e300]", "1:2: the number 1e300 is beyond the range of a float"},
        {"[-3.5e38]", "1:2: the number -3.5e38 is beyond the range of a float"},
        {Nested(30000), "1:129: nested deeper than 128 levels"},
        {Nested(129), "1:129: nested deeper than 128 levels"},
        {"[1,,2]", "1:4:"},
    };
    for (const auto& [text, message] : cases) {
        engine::Value v;
        std::string error;
        EXPECT_FALSE(engine::ParseJson(text, v, error)) << text.substr(0, 40);
        EXPECT_EQ(error.rfind(message, 0), 0u) << text.substr(0, 40) << " -> " << error;
    }
    const std::pair<std::string, double> accepted[] = {
        {Nested(128), 0.0}, {"[3.4e38]", 3.4e38}, {"[18446744073709551615]", 18446744073709551615.0}, {R"(["1e400"])", 0.0},
    };
    for (const auto& [text, first] : accepted) {
        engine::Value v;
        std::string error;
        EXPECT_TRUE(engine::ParseJson(text, v, error)) << text.substr(0, 40) << ": " << error;
        if (first != 0.0) {
            EXPECT_DOUBLE_EQ(v[0].AsNumber(), first);
        }
    }
}

TEST(BadInputTest, AScriptWithANumberBeyondRangeIsRefusedBeforeTheFirstFrame) {
    const std::pair<std::string, std::string> cases[] = {
        {R"([{"frame": 10, "tap": [1e400, 300]}])", "beyond the range of a float"},
        {Nested(30000), "nested deeper than"},
        // A step's end (frame + frames) overflowed int64 while the script was played.
        {R"([{"frame": 9000000000000000000, "hold": [1, 2], "frames": 9000000000000000000}])",
         "step 0: needs \"frame\", a whole number from 1 to 2147483647"},
        {R"([{"frame": 1, "key": "A"}, {"frame": 1, "hold": [1, 2], "frames": 9223372036854775807}])",
         "step 1: \"frames\" must be a whole number from 1 to 2147483647"},
    };
    for (const auto& [text, message] : cases) {
        engine::ScriptInput s;
        std::string error;
        EXPECT_FALSE(s.Parse(text, error)) << text.substr(0, 60);
        EXPECT_NE(error.find(message), std::string::npos) << text.substr(0, 60) << " -> " << error;
    }
}

class BadSceneTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        dir_ = testing_support::TempDir("badinput");
        std::filesystem::create_directories(dir_ + "/scenes");
        std::filesystem::create_directories(dir_ + "/templates");
        previous_ = engine::SceneLoader::AssetDir();
        engine::SceneLoader::SetAssetDir(dir_);
    }
    void TearDown() override {
        engine::SceneLoader::SetAssetDir(previous_);
        engine::KeyValueStore::SetDirectory("");
        EngineTest::TearDown();
        std::filesystem::remove_all(dir_);
    }
    void Write(const std::string& file, const std::string& text) { std::ofstream(dir_ + "/" + file) << text; }
    std::string dir_, previous_;
};

TEST_F(BadSceneTest, ScenesAndTemplatesBeyondRangeOrTooDeepAreRefused) {
    // A chain of templates, each one level deeper than the last: 60 levels in all.
    for (int i = 0; i < 60; ++i) {
        const std::string child = i + 1 < 60 ? R"(, "children": [{"template": "Chain)" + std::to_string(i + 1) + R"("}])" : "";
        Write("templates/Chain" + std::to_string(i) + ".json", R"({"name": "c)" + std::to_string(i) + "\"" + child + "}");
    }
    Write("templates/Crate.json", R"({"name": "Crate"})");
    // A pool of its own copies, directly and by way of another template.
    const std::string pool = R"({"type": "Kestro.Utilities.Spawning.Pool", "initialObjects": 1, "objectTemplate": )";
    Write("templates/Selfish.json", R"({"name": "Selfish", "components": [)" + pool + R"("Selfish"}]})");
    Write("templates/Ping.json", R"({"name": "Ping", "components": [)" + pool + R"("Pong"}]})");
    Write("templates/Pong.json", R"({"name": "Pong", "components": [)" + pool + R"("Ping"}]})");
    const struct {
        const char* name;
        std::string text;
        const char* message;
    } cases[] = {
        {"farpos", R"({"objects": [{"name": "A", "position": [1e39, 0, 0]}]})",
         "scenes/farpos.json:1:41: the number 1e39 is beyond the range of a float"},
        {"farint", R"({"objects": [{"name": "A", "components": [{"type": "Test.Numbers", "whole": 1e300}]}]})",
         "scenes/farint.json:1:77: the number 1e300 is beyond the range of a float"},
        {"bigint", R"({"objects": [{"name": "A", "components": [{"type": "Test.Numbers", "whole": 1e19}]}]})",
         "scenes/bigint.json: A: Test.Numbers.whole: value 1e+19 is out of range"},
        {"deep", DeepScene(15000), "scenes/deep.json:1:"},
        {"deeptree", DeepScene(60), "scenes/deeptree.json: n/n/n/n/n/n/n/n/n/n/n/n/n/n/n/n/n/n/n/n/n/n/n/n/n/n/n/n/n/n/n/n/n/n/n/n/n/n/n/n/n/n/n/n/n/n/n/n/n: objects nested deeper than 48 levels"},
        {"chain", R"({"objects": [{"template": "Chain0"}]})",
         "scenes/chain.json: Chain0: template \"Chain0\": templates/Chain0.json: c0/Chain1: template \"Chain1\": "},
        {"chainend", R"({"objects": [{"template": "Chain0"}]})", ": objects nested deeper than 48 levels"},
        {"notemplate", R"({"objects": [{"name": "Root", "children": [{"template": "Nope", "name": "Thing"}]}]})",
         "scenes/notemplate.json: Root/Thing: template \"Nope\": templates/Nope.json: no template \"Nope\""},
        // Each template loaded itself again until the stack ran out.
        {"selfish", R"({"objects": [{"template": "Selfish"}]})",
         "scenes/selfish.json: Selfish: template \"Selfish\": templates/Selfish.json: Selfish: "
         "Kestro.Utilities.Spawning.Pool.objectTemplate: templates/Selfish.json: the template contains itself"},
        {"pingpong", R"({"objects": [{"name": "P", "components": [)" + pool + R"("Ping"}]}]})",
         "scenes/pingpong.json: P: Kestro.Utilities.Spawning.Pool.objectTemplate: templates/Ping.json: Ping: "
         "Kestro.Utilities.Spawning.Pool.objectTemplate: templates/Pong.json: Pong: "
         "Kestro.Utilities.Spawning.Pool.objectTemplate: templates/Ping.json: the template contains itself"},
        // Copies made one by one until the load stalled or memory ran out.
        {"bigpool", R"({"objects": [{"name": "P", "components": [{"type": "Kestro.Utilities.Spawning.Pool",
            "objectTemplate": "Crate", "initialObjects": 2147483647}]}]})",
         "scenes/bigpool.json: P: Kestro.Utilities.Spawning.Pool.initialObjects: must be 1000 or fewer, found 2147483647"},
        {"workload", R"({"objects": [{"name": "B", "components": [{"type": "Bench.Components", "movers": 1000000000}]}]})",
         "scenes/workload.json: B: Bench.Components.movers: must be 0 to 10000, found 1000000000"},
        // Cut to an int, the burst was another count.
        {"farburst", R"({"objects": [{"name": "P", "components": [{"type": "ParticleSystem", "sprite": "",
            "bursts": [{"time": 0, "count": 1e10}]}]}]})",
         "scenes/farburst.json: P: ParticleSystem.bursts: item 0: count: expected a whole number of particles from 0, found 1e+10"},
        // Cut to an int, the button's argument was another number.
        {"fararg", R"({"objects": [{"name": "A", "components": [{"type": "Test.Beats"}, {"type": "Button",
            "onClick": [{"object": "A", "component": "Test.Beats", "operation": "Add", "argument": 4294967297}]}]}]})",
         "scenes/fararg.json: A: Button.onClick: item 0: argument: value 4294967297 is out of range"},
    };
    Write("scenes/keep.json", R"({"objects": [{"name": "Keep"}]})");
    ASSERT_TRUE(World().ActivateSceneNow("keep"));
    for (const auto& c : cases) {
        Write(std::string("scenes/") + c.name + ".json", c.text);
        engine::Log::ClearCaptured();
        EXPECT_FALSE(World().ActivateSceneNow(c.name)) << c.name;
        EXPECT_TRUE(Logged(c.message)) << c.name << ": "
                                       << (engine::Log::Captured().empty() ? "" : engine::Log::Captured().back());
        EXPECT_EQ(World().ActiveSceneName(), "keep");
    }
}

TEST_F(BadSceneTest, ScenesAtTheEdgeOfWhatTheyMayAskPlayAndEndCleanly) {
    // Each loads, plays 30 frames and is torn down with no error logged and its particles (if
    // any) within their room; the bench workload checks its own counters at its end.
    const auto particles = [](const std::string& fields) {
        return R"({"objects": [{"name": "P", "components": [{"type": "ParticleSystem", "sprite": "Demo/particle", )" + fields +
               "}]}]}";
    };
    const std::pair<const char*, std::string> cases[] = {
        // A cycle too short for float time to step through: its first frame never ended.
        {"tinycycle", particles(R"("duration": 1e-30, "looping": true, "rateOverTime": 10)")},
        // Two billion tries to emit into a full system, a burst at a time.
        {"fullburst", particles(R"("maxParticles": 50, "bursts": [{"time": 0, "count": 2147483647}])")},
        // Particles due beyond int range: the float did not convert.
        {"flood", particles(R"("rateOverTime": 3.4e38)")},
        // Ten thousand each of per-frame steps, routines and repeating calls: each scheduled call
        // and each stopped routine was found by a search of them all.
        {"crowd", R"({"objects": [{"name": "B", "components": [{"type": "Bench.Components", "movers": 10000,
            "waiters": 10000, "repeaters": 10000}]}]})"},
    };
    Write("scenes/keep.json", R"({"objects": [{"name": "Keep"}]})");
    for (const auto& [name, text] : cases) {
        Write(std::string("scenes/") + name + ".json", text);
        engine::Log::ResetCounts();
        ASSERT_TRUE(World().ActivateSceneNow(name)) << name;
        Frames(30);
        if (engine::Object* p = World().FindObject("P")) {
            const auto* ps = p->FindComponent<engine::ParticleSystem>();
            ASSERT_NE(ps, nullptr);
            EXPECT_LE(ps->ParticleCount(), ps->maxParticles) << name;
        }
        ASSERT_TRUE(World().ActivateSceneNow("keep")) << name;
        EXPECT_EQ(engine::Log::ErrorCount(), 0) << name << ": " << engine::Log::Captured().back();
        EXPECT_EQ(Engine().ExitCode(), 0) << name;
    }
}

TEST_F(BadSceneTest, AControllerIsRefusedWithItsPartOrPlaysWithinWhatAFrameHolds) {
    // message: the refusal after the file's name, or "" for a controller that loads and then
    // plays 30 frames on an object, its events called and nothing logged.
    const struct {
        const char* name;
        const char* text;
        const char* message;
    } cases[] = {
        // Its passes, counted in int64, overflowed: far more than a frame can hold.
        {"tinyloop", R"({"states": [{"name": "A", "clip": "c", "loop": true}],
            "clips": [{"name": "c", "length": 1e-30, "events": [{"time": 0, "operation": "Beat"}]}]})", ""},
    };
    for (const auto& c : cases) {
        const std::string file = std::string("controllers/") + c.name + ".json";
        std::string error;
        std::shared_ptr<const engine::AnimationController> controller =
            engine::AnimationController::Parse(c.name, file, c.text, error);
        if (*c.message) {
            EXPECT_FALSE(controller) << c.name;
            EXPECT_EQ(error.rfind(file + ": " + c.message, 0), 0u) << c.name << ": " << error;
            continue;
        }
        ASSERT_TRUE(controller) << c.name << ": " << error;
        engine::Object* o = World().CreateObject(c.name);
        Beats* beats = o->AttachComponent<Beats>();
        o->AttachComponent<engine::Animation>()->SetController(controller);
        engine::Log::ClearCaptured();
        Frames(30);
        EXPECT_GT(beats->count, 0) << c.name;
        EXPECT_TRUE(engine::Log::Captured().empty()) << c.name << ": " << engine::Log::Captured().front();
        World().Destroy(o);
        Frames(1);
    }
}

TEST_F(BadSceneTest, ABodyWhoseWorldPoseIsNotFiniteStaysPutWithALogLine) {
    // Finite in the file, infinite in the world: 1e30 times 1e10.
    Write("scenes/huge.json", R"({"objects": [{"name": "Big", "scale": [1e30, 1e30, 1],
        "children": [{"name": "Ball", "position": [0, 0, 0],
                      "components": [{"type": "Body2D"}, {"type": "CircleShape2D", "radius": 0.5}]}]}]})");
    ASSERT_TRUE(World().ActivateSceneNow("huge"));
    Frames(5);
    engine::Object* ball = World().FindPath("Big/Ball");
    ASSERT_NE(ball, nullptr);
    ball->SetLocalPosition({1e10f, 0.0f, 0.0f});
    Frames(30);
    EXPECT_TRUE(Logged("physics: Big/Ball: a shape is not finite or reaches beyond 100000 units; left out"));
    EXPECT_TRUE(Logged("physics: Big/Ball has a world pose that is not finite; its body stays at ("));
    ball->SetLocalPosition({0.0f, 0.0f, 0.0f});
    Frames(5);
    EXPECT_TRUE(std::isfinite(ball->Position().x));
}

TEST_F(BadSceneTest, TheStoreKeepsEveryReadableLineAndSaysOnceThatItCannotSave) {
    engine::KeyValueStore::SetDirectory(dir_);
    Write("store.txt", "Valvebash 12\nforty-two\nTankrush 12x34\nDeepline 99999999999\nTruncated\nRecord 1.5\nSoundOn 1\n");
    EXPECT_EQ(engine::KeyValueStore::GetInt("Valvebash", -1), 12);
    EXPECT_EQ(engine::KeyValueStore::GetInt("SoundOn", -1), 1);
    for (const char* skipped : {"forty-two", "Tankrush", "Deepline", "Truncated", "Record"}) {
        EXPECT_FALSE(engine::KeyValueStore::HasKey(skipped)) << skipped;
    }
    for (int line : {2, 3, 4, 5, 6}) {
        EXPECT_TRUE(Logged("store.txt:" + std::to_string(line) + " is unreadable; skipped")) << line;
    }
    engine::KeyValueStore::SetInt("Tankrush", 7);
    ASSERT_TRUE(engine::KeyValueStore::Save());
    EXPECT_EQ(testing_support::ReadText(dir_ + "/store.txt"), "SoundOn 1\nTankrush 7\nValvebash 12\n");

    Write("blocker", "a file where the folder should be");
    engine::KeyValueStore::SetDirectory(dir_ + "/blocker/data");
    engine::Log::ClearCaptured();
    engine::KeyValueStore::SetInt("Valvebash", 3);
    EXPECT_FALSE(engine::KeyValueStore::Save());
    EXPECT_FALSE(engine::KeyValueStore::Save());
    size_t said = 0;
    for (const std::string& line : engine::Log::Captured()) said += line.find("cannot write") != std::string::npos;
    EXPECT_EQ(said, 1u);
}

}  // namespace
