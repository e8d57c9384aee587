/*
 * Gives the leak-repair tests their common ground: a recorder of the static thief and breach
 * events, and a fixture that fills the engine's world with spots, thieves and a sound manager.
 * Release builds on Spawn and Spawn on Template, so a refused template is reported at the bottom
 * and comes up to the test as null. SetField writes through a registered field's own reader, and
 * TraceOf filters the captured trace.
 */
#include "tests/games/valvebash/ValvebashFixture.h"

#include "engine/core/Object.h"
#include "engine/math/Random.h"
#include "framework/sound/SoundEnumAmbient.h"
#include "framework/sound/SoundEnumMusic.h"
#include "framework/sound/SoundEnumSFX.h"
#include "framework/sound/SoundEnumUI.h"
#include "tests/framework/sound/SoundTestSupport.h"

namespace valvebash_test {

using Kestro::BaseGames::WhacAmole::Spot;
using Tarvelo::Valvebash::Breach;
using Tarvelo::Valvebash::Huachicolero;

EventLog::EventLog() {
    Huachicolero::OnHuachiGotBeaten.Subscribe(engine::Delegate<void()>::Bind<&EventLog::Beaten>(this));
    Huachicolero::OnHuachiGotDefeated.Subscribe(Huachicolero::GotDefeated::Bind<&EventLog::Defeated>(this));
    Huachicolero::OnTubeBroken.Subscribe(Huachicolero::BreakTubeEvent::Bind<&EventLog::Broken>(this));
    Huachicolero::OnHuachicoleroDisabled.Subscribe(engine::Delegate<void()>::Bind<&EventLog::Disabled>(this));
    Breach::OnStartLeak.Subscribe(Breach::StatusEvent::Bind<&EventLog::Started>(this));
    Breach::OnLeakFixed.Subscribe(Breach::StatusEvent::Bind<&EventLog::Fixed>(this));
}

// The events are static and outlast the recorder, so a handler left behind would call into a dead
// object. A delegate is rebuilt here from the same method and object as in the constructor; a
// subscription added there needs its match here.
EventLog::~EventLog() {
    Huachicolero::OnHuachiGotBeaten.Unsubscribe(engine::Delegate<void()>::Bind<&EventLog::Beaten>(this));
    Huachicolero::OnHuachiGotDefeated.Unsubscribe(Huachicolero::GotDefeated::Bind<&EventLog::Defeated>(this));
    Huachicolero::OnTubeBroken.Unsubscribe(Huachicolero::BreakTubeEvent::Bind<&EventLog::Broken>(this));
    Huachicolero::OnHuachicoleroDisabled.Unsubscribe(engine::Delegate<void()>::Bind<&EventLog::Disabled>(this));
    Breach::OnStartLeak.Unsubscribe(Breach::StatusEvent::Bind<&EventLog::Started>(this));
    Breach::OnLeakFixed.Unsubscribe(Breach::StatusEvent::Bind<&EventLog::Fixed>(this));
}

void ValvebashTest::SetUp() {
    EngineTest::SetUp();
    // A fixed seed makes the random draws of a test repeat from run to run.
    engine::Random::Seed(7);
}

void ValvebashTest::TearDown() {
    World().Clear();
    EngineTest::TearDown();
}

const engine::ObjectTemplate* ValvebashTest::Template(const std::string& name) {
    std::string error;
    const engine::ObjectTemplate* t = engine::SceneLoader::Template(name, error);
    // EXPECT and not ASSERT, because a fatal assertion needs a function that returns void. The
    // null therefore goes back to the caller, which must check it.
    EXPECT_NE(t, nullptr) << error;
    return t;
}

namespace {
// Lets a field reader look up templates and assets by name through the scene loader. References to
// scene objects resolve to null, so SetField cannot point a field at one.
class NoContext : public engine::LoadContext {
public:
    engine::Object* ResolveObject(std::string_view) override { return nullptr; }
    const engine::ObjectTemplate* ResolveTemplate(std::string_view name, std::string& error) override {
        return engine::SceneLoader::Template(name, error);
    }
    engine::Describable* ResolveAsset(std::string_view name, std::type_index type, std::string& error) override {
        return engine::SceneLoader::AssetByName(name, type, error);
    }
};
}  // namespace

Kestro::Sound::SoundManager* ValvebashTest::MakeSoundManager() {
    return sound_tests::MakeSoundManager(World());
}

Spot* ValvebashTest::MakeSpot(const std::string& name, engine::Vec3 at) {
    engine::Object* o = World().CreateObject(name);
    o->SetPosition(at);
    return o->AttachComponent<Spot>();
}

engine::Object* ValvebashTest::Spawn(const std::string& templateName) {
    const engine::ObjectTemplate* t = Template(templateName);
    if (!t) return nullptr;
    engine::Object* o = World().Instantiate(*t);
    o->Switch(true);
    return o;
}

Huachicolero* ValvebashTest::Release(const std::string& templateName, Spot& spot) {
    engine::Object* o = Spawn(templateName);
    Huachicolero* h = o ? o->FindComponent<Huachicolero>() : nullptr;
    EXPECT_NE(h, nullptr) << templateName;
    if (h) spot.SetEnemy(*h, {});
    return h;
}

void ValvebashTest::SetField(engine::Component& c, std::string_view field, const std::string& json) {
    engine::Value v;
    std::string error;
    // A failed ASSERT leaves SetField but not the test that called it, which runs on with the
    // field unset.
    ASSERT_TRUE(engine::ParseJson(json, v, error)) << error;
    ASSERT_NE(c.Type(), nullptr);
    const engine::Field* f = c.Type()->FindField(field);
    ASSERT_NE(f, nullptr) << field;
    NoContext ctx;
    ASSERT_TRUE(f->read(c, v, ctx, error)) << field << ": " << error;
}

std::vector<std::string> ValvebashTest::TraceOf(std::string_view kind) {
    std::vector<std::string> out;
    // The spaces on both sides make the kind match as a whole word: " sound sfx Splash" asked for
    // "sound" gives "sfx Splash". A line that begins with the kind, with no space before it, is
    // passed over.
    const std::string key = " " + std::string(kind) + " ";
    for (const std::string& line : engine::Trace::Captured()) {
        const size_t at = line.find(key);
        if (at != std::string::npos) out.push_back(line.substr(at + key.size()));
    }
    return out;
}

}  // namespace valvebash_test
