/*
 * Brings the engine to a repeatable, running Tankrush scene and reads back what the trace
 * captured. SetUp fixes the random seed; a test that needs the scene then calls LoadScene, which
 * fills `manager` and closes the tutorial so that time runs. TearDown resets the time scale and
 * empties the world before the base fixture's own teardown.
 */
#include "tests/games/tankrush/TankrushFixture.h"

#include <algorithm>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"
#include "engine/data/Trace.h"
#include "engine/math/Random.h"
#include "engine/scene/SceneLoader.h"
#include "engine/time/Time.h"
#include "framework/sound/SoundEnumAmbient.h"
#include "framework/sound/SoundEnumMusic.h"
#include "framework/sound/SoundEnumSFX.h"
#include "framework/sound/SoundEnumUI.h"
#include "tests/framework/sound/SoundTestSupport.h"

namespace tankrush_test {

using Tarvelo::Tankrush::Enemy;

KillLog::KillLog() { Enemy::OnEnemyKilled.Subscribe(Enemy::EnemyKilledHandler::Bind<&KillLog::Killed>(this)); }
// The event is static and outlives this log, so the same binding must be removed here or a later
// defeat would call a dead object.
KillLog::~KillLog() { Enemy::OnEnemyKilled.Unsubscribe(Enemy::EnemyKilledHandler::Bind<&KillLog::Killed>(this)); }

void TankrushTest::SetUp() {
    EngineTest::SetUp();
    engine::Random::Seed(7);
}

void TankrushTest::TearDown() {
    // A test may end while paused, at scale 0.
    engine::Time::SetTimeScale(1.0f);
    World().Clear();
    EngineTest::TearDown();
}

void TankrushTest::LoadScene() {
    MakeSoundManager();
    // A failed ASSERT only returns from this function; it does not stop the caller, which may then
    // hold a null `manager`.
    ASSERT_TRUE(World().ActivateSceneNow("Tankrush"));
    engine::Object* o = World().FindObject("Tankrush");
    ASSERT_NE(o, nullptr);
    manager = o->FindComponent<Tarvelo::Tankrush::GameManager>();
    ASSERT_NE(manager, nullptr);
    Frames(10);
    ASSERT_NE(manager->valvebashHUD.get(), nullptr);
    manager->valvebashHUD->DisableTutorial();
    Frames(1);
    ASSERT_EQ(engine::Time::TimeScale(), 1.0f);
}

EnemyType* TankrushTest::Type(const std::string& name) {
    std::string error;
    auto* t = dynamic_cast<EnemyType*>(engine::SceneLoader::AssetByName(name, typeid(EnemyType), error));
    EXPECT_NE(t, nullptr) << error;
    return t;
}

Kestro::Sound::SoundManager* TankrushTest::MakeSoundManager() {
    return sound_tests::MakeSoundManager(World());
}

std::vector<std::string> TankrushTest::TraceOf(std::string_view kind) {
    std::vector<std::string> out;
    // The spaces make the kind match as a whole word: for "sound", a line ending in " sound sfx
    // Splash" yields "sfx Splash".
    const std::string key = " " + std::string(kind) + " ";
    for (const std::string& line : engine::Trace::Captured()) {
        const size_t at = line.find(key);
        if (at != std::string::npos) out.push_back(line.substr(at + key.size()));
    }
    return out;
}

int TankrushTest::Count(const std::vector<std::string>& lines, const std::string& text) {
    return static_cast<int>(std::count(lines.begin(), lines.end(), text));
}

}  // namespace tankrush_test
