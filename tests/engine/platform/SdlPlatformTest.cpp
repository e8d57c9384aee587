// What the window backend does with the window's events beyond input: Escape, handed on by the
// engine, asks the scene's pause target or quits; losing focus holds the game and its sound.
#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/platform/AudioHook.h"
#include "engine/platform/PauseTarget.h"
#include "engine/platform/sdl/SdlPlatform.h"
#include "engine/time/Time.h"
#include "tests/support/EngineFixture.h"

namespace {

class PauseMenu : public engine::Component, public engine::IPauseTarget {
public:
    bool accept = true;
    bool holdsInBackground = false;
    int asked = 0;
    bool RequestPause() override {
        ++asked;
        return accept;
    }
    bool RequestBackgroundPause() override {
        if (holdsInBackground) engine::Time::SetTimeScale(0.0f);
        return holdsInBackground;
    }
};

class PlatformSdl : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    void TearDown() override {
        if (engine::AudioHook::Muted()) engine::AudioHook::ToggleMute();
        SDL_QuitSubSystem(SDL_INIT_EVENTS);
        EngineTest::TearDown();
    }
    /// Queues an event and lets the platform feed the frame.
    void Push(SDL_Event e) {
        SDL_PushEvent(&e);
        platform_.Feed(engine::Time::FrameCount());
    }
    static SDL_Event KeyDown(SDL_Keycode k) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = k;
        return e;
    }
    static SDL_Event Window(Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        return e;
    }
    /// Queues an event and runs a frame with the platform as the engine's input source: Escape is
    /// handed on by the engine, whoever fed it.
    void PushInFrame(SDL_Event e) {
        SDL_PushEvent(&e);
        Engine().AddInputSource(&platform_);
        Frames(1);
        Engine().RemoveInputSource(&platform_);
    }
    engine::SdlPlatform platform_;
};

TEST_F(PlatformSdl, EscapeAsksThePauseTargetElseQuits) {
    engine::Object* hud = World().CreateObject("HUD");
    auto* menu = hud->AttachComponent<PauseMenu>();
    PushInFrame(KeyDown(SDLK_ESCAPE));
    EXPECT_EQ(menu->asked, 1);
    EXPECT_FALSE(Engine().QuitRequested());
    menu->accept = false;  // declining (already paused) does not quit either
    PushInFrame(KeyDown(SDLK_AC_BACK));
    EXPECT_EQ(menu->asked, 2);
    EXPECT_FALSE(Engine().QuitRequested());

    hud->Switch(false);  // an inactive target is not asked: like the menus, Escape quits
    PushInFrame(KeyDown(SDLK_ESCAPE));
    EXPECT_EQ(menu->asked, 2);
    EXPECT_TRUE(Engine().QuitRequested());
}

TEST_F(PlatformSdl, FocusLossHoldsTheGameAndRestoresItsScale) {
    engine::Time::SetTimeScale(0.5f);
    Push(Window(SDL_WINDOWEVENT_FOCUS_LOST));
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
    EXPECT_TRUE(platform_.FocusPaused());
    EXPECT_TRUE(engine::AudioHook::Paused());
    Push(Window(SDL_WINDOWEVENT_FOCUS_LOST));  // twice: the 0.5 is still what comes back
    Push(Window(SDL_WINDOWEVENT_FOCUS_GAINED));
    EXPECT_EQ(engine::Time::TimeScale(), 0.5f);
    EXPECT_FALSE(engine::AudioHook::Paused());

    // A game paused by its own menu stays paused after the focus comes back.
    engine::Time::SetTimeScale(0.0f);
    Push(Window(SDL_WINDOWEVENT_FOCUS_LOST));
    Push(Window(SDL_WINDOWEVENT_FOCUS_GAINED));
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
}

TEST_F(PlatformSdl, APauseTargetThatHoldsTheGameInTheBackgroundKeepsItsPauseWhenFocusReturns) {
    engine::Object* hud = World().CreateObject("HUD");
    auto* menu = hud->AttachComponent<PauseMenu>();
    menu->holdsInBackground = true;  // a minigame: its pause menu opens
    Push(Window(SDL_WINDOWEVENT_FOCUS_LOST));
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
    EXPECT_TRUE(engine::AudioHook::Paused());
    Push(Window(SDL_WINDOWEVENT_FOCUS_GAINED));
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f) << "the pause menu is still open; the player resumes";
    EXPECT_FALSE(engine::AudioHook::Paused());

    menu->holdsInBackground = false;  // one that cannot (a game-over panel): the platform holds the time
    engine::Time::SetTimeScale(1.0f);
    Push(Window(SDL_WINDOWEVENT_FOCUS_LOST));
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
    Push(Window(SDL_WINDOWEVENT_FOCUS_GAINED));
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
}

TEST_F(PlatformSdl, MTogglesMuteAndClosingQuits) {
    const bool before = engine::AudioHook::Muted();
    Push(KeyDown(SDLK_m));
    EXPECT_NE(engine::AudioHook::Muted(), before);
    Push(KeyDown(SDLK_m));
    EXPECT_EQ(engine::AudioHook::Muted(), before);
    EXPECT_FALSE(platform_.QuitRequested());
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    Push(quit);
    EXPECT_TRUE(platform_.QuitRequested());
}

}  // namespace
