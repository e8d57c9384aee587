#pragma once
// A headless engine with the game's real leak-repair assets, a sound manager over the synthesized clips
// (channels "ambient", "music", "sfx", "ui" in the trace), and helpers to set registered fields the way
// scene data does and to read back what the trace and the events saw.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "basegames/whacamole/Spot.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/Registry.h"
#include "engine/core/World.h"
#include "engine/data/Trace.h"
#include "engine/data/Value.h"
#include "engine/scene/ObjectData.h"
#include "engine/scene/SceneLoader.h"
#include "framework/sound/SoundManager.h"
#include "games/valvebash/Breach.h"
#include "games/valvebash/Huachicolero.h"
#include "tests/support/EngineFixture.h"

namespace valvebash_test {

/// Counts what the thieves' and breaches' static events carry while it lives.
struct EventLog {
    int beaten = 0;
    int disabled = 0;
    std::vector<std::string> defeated;
    std::vector<Kestro::BaseGames::WhacAmole::Spot*> broken;
    std::vector<float> started;
    std::vector<float> fixed;

    EventLog();
    ~EventLog();
    EventLog(const EventLog&) = delete;
    EventLog& operator=(const EventLog&) = delete;

    void Beaten() { ++beaten; }
    void Defeated(const std::string& name) { defeated.push_back(name); }
    void Broken(Kestro::BaseGames::WhacAmole::Spot& s) { broken.push_back(&s); }
    void Disabled() { ++disabled; }
    void Started(float m) { started.push_back(m); }
    void Fixed(float m) { fixed.push_back(m); }
};

class ValvebashTest : public testing_support::EngineTest {
protected:
    void SetUp() override;
    void TearDown() override;

    /// A template of the game's assets; fails the test when it is refused.
    const engine::ObjectTemplate* Template(const std::string& name);
    /// A sound manager with full clip lists in enumeration order.
    Kestro::Sound::SoundManager* MakeSoundManager();
    /// A spot at a world position.
    Kestro::BaseGames::WhacAmole::Spot* MakeSpot(const std::string& name, engine::Vec3 at);
    /// A copy of a template, switched on.
    engine::Object* Spawn(const std::string& templateName);
    /// A thief released into the spot as the base game does (switched on, then SetEnemy).
    Tarvelo::Valvebash::Huachicolero* Release(const std::string& templateName, Kestro::BaseGames::WhacAmole::Spot& spot);
    /// Sets a registered field from a JSON value, as scene data would.
    static void SetField(engine::Component& c, std::string_view field, const std::string& json);
    /// The captured trace lines of one kind ("sound", "trigger"), their text only ("sfx Splash").
    static std::vector<std::string> TraceOf(std::string_view kind);
    /// Runs frames until the condition holds; false after `limit` frames.
    template <typename F>
    bool RunUntil(F condition, int limit) {
        for (int i = 0; i < limit; ++i) {
            if (condition()) return true;
            Frames(1);
        }
        return condition();
    }
};

}  // namespace valvebash_test
