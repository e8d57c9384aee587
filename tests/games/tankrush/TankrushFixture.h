#pragma once
// A headless engine with the game's real tanker-run assets, a sound manager over the synthesized
// clips (channels "ambient", "music", "sfx", "ui" in the trace) and helpers to read the trace.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/InputSource.h"
#include "engine/math/Vec2.h"
#include "framework/sound/SoundManager.h"
#include "games/tankrush/Enemy.h"
#include "games/tankrush/EnemyType.h"
#include "games/tankrush/GameManager.h"
#include "tests/support/EngineFixture.h"

namespace tankrush_test {

/// Counts the enemies' defeats while it lives.
struct KillLog {
    std::vector<Tarvelo::Tankrush::Enemy*> killed;
    KillLog();
    ~KillLog();
    KillLog(const KillLog&) = delete;
    KillLog& operator=(const KillLog&) = delete;
    void Killed(Tarvelo::Tankrush::Enemy* e) { killed.push_back(e); }
};

/// Taps a screen point at one frame, as a finger would.
struct TapAt : engine::InputSource {
    int64_t frame = -1;
    engine::Vec2 at{};
    void Feed(int64_t f) override {
        if (f == frame) engine::Input::FingerDown(3, at);
        if (f == frame + 1) engine::Input::FingerUp(3, at);
    }
};

class TankrushTest : public testing_support::EngineTest {
public:
    /// The real scene "Tankrush" with a sound manager, its tutorial closed (the game runs; no
    /// enemy comes until the countdown ends or a test spawns one).
    void LoadScene();
    Tarvelo::Tankrush::GameManager* manager = nullptr;

protected:
    void SetUp() override;
    void TearDown() override;

    /// A configuration asset of the game's data; fails the test when it is refused.
    ::EnemyType* Type(const std::string& name);
    /// A sound manager with full clip lists in enumeration order.
    Kestro::Sound::SoundManager* MakeSoundManager();
    /// The captured trace lines of one kind ("sound", "trigger"), their text only ("sfx Splash").
    static std::vector<std::string> TraceOf(std::string_view kind);
    static int Count(const std::vector<std::string>& lines, const std::string& text);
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

}  // namespace tankrush_test
