#pragma once
// A sound manager built in code over the game's synthesized clips, with four channels named for the
// trace ("ambient", "music", "sfx", "ui").
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/World.h"
#include "engine/data/Log.h"
#include "engine/data/Trace.h"
#include "framework/sound/SoundEnum.h"
#include "framework/sound/SoundEnumAmbient.h"
#include "framework/sound/SoundEnumMusic.h"
#include "framework/sound/SoundEnumSFX.h"
#include "framework/sound/SoundEnumUI.h"
#include "framework/sound/SoundManager.h"
#include "tests/support/EngineFixture.h"

namespace sound_tests {

/// The clips of an enumeration's names, in order.
template <typename E>
std::vector<const engine::AudioClip*> ClipsOf() {
    std::vector<const engine::AudioClip*> clips;
    for (std::string_view name : engine::EnumNames<E>::Names()) {
        std::string error;
        clips.push_back(engine::AudioClip::Find(name, error));
        EXPECT_NE(clips.back(), nullptr) << error;
    }
    return clips;
}

inline const engine::AudioClip* Clip(std::string_view name) {
    std::string error;
    const engine::AudioClip* c = engine::AudioClip::Find(name, error);
    EXPECT_NE(c, nullptr) << error;
    return c;
}

inline engine::AudioSource* Channel(engine::Object& root, const char* name) {
    engine::Object* o = engine::World::Current().CreateObject(name, &root);
    auto* s = o->AttachComponent<engine::AudioSource>();
    s->channel = name;
    return s;
}

/// A manager with full lists, in enumeration order, on a new root object of `world`, its four
/// channels ("ambient", "music", "sfx", "ui") on children of it.
inline Kestro::Sound::SoundManager* MakeSoundManager(engine::World& world, const std::string& name = "SoundManager") {
    engine::Object* root = world.CreateObject(name);
    root->Switch(false);
    auto* m = root->AttachComponent<Kestro::Sound::SoundManager>();
    m->ambient = ClipsOf<SoundEnumAmbient>();
    m->music = ClipsOf<SoundEnumMusic>();
    m->sFX = ClipsOf<SoundEnumSFX>();
    m->uI = ClipsOf<SoundEnumUI>();
    m->ambientSource = Channel(*root, "ambient");
    m->musicSource = Channel(*root, "music");
    m->sFXSource = Channel(*root, "sfx");
    m->uISource = Channel(*root, "ui");
    root->Switch(true);
    return m;
}

class SoundTest : public testing_support::EngineTest {
protected:
    /// A manager with full lists, in enumeration order, on a new root object.
    Kestro::Sound::SoundManager* MakeManager(const std::string& name = "SoundManager") { return MakeSoundManager(World(), name); }
    /// The sounds started since the last call, "channel clip" separated by commas.
    static std::string Sounds() {
        std::string out;
        for (const std::string& line : engine::Trace::Captured()) {
            const size_t at = line.find(" sound ");
            if (at == std::string::npos) continue;
            out += (out.empty() ? "" : ", ") + line.substr(at + 7);
        }
        engine::Trace::ClearCaptured();
        return out;
    }
    /// Log lines from the sound manager since the last call.
    static std::vector<std::string> SoundLog() {
        std::vector<std::string> out;
        for (const std::string& line : engine::Log::Captured()) {
            if (line.find("SoundManager:") != std::string::npos) out.push_back(line);
        }
        engine::Log::ClearCaptured();
        return out;
    }
    /// Frames enough for a clip (plus a margin) to end.
    void Outlast(const engine::AudioClip* clip) { Frames(static_cast<int>(clip->Length() * 60.0) + 3); }
};

}  // namespace sound_tests
