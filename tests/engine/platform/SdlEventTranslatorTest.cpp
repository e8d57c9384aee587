// Window events into the frame's input: mouse as finger 0, real touches never doubled by
// the mouse events SDL makes from them, positions in letterboxed game-view pixels (y up).
#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/platform/sdl/SdlEventTranslator.h"

namespace {

using engine::Input;
using engine::TouchPhase;
using engine::Vec2;

SDL_Event Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.which = which;
        e.motion.x = x;
        e.motion.y = y;
    } else {
        e.button.which = which;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
    }
    return e;
}

SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y, SDL_TouchID device = 7) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = device;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

SDL_Event Key(Uint32 type, SDL_Keycode k, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = k;
    e.key.repeat = repeat;
    return e;
}

class PlatformEventTranslator : public ::testing::Test {
protected:
    void SetUp() override {
        Input::Reset();
        Input::BeginFrame();
        t_.SetWindowSize(540, 960, 540, 960);
    }
    void TearDown() override { Input::Reset(); }
    engine::WindowRequests Send(const SDL_Event& e) {
        engine::WindowRequests r;
        t_.Translate(e, r);
        return r;
    }
    static const engine::Touch* TouchOf(int id) {
        for (const auto& t : Input::AllTouches()) {
            if (t.fingerId == id) return &t;
        }
        return nullptr;
    }
    engine::SdlEventTranslator t_;
};

TEST_F(PlatformEventTranslator, MouseIsFingerZeroWithYUp) {
    Send(Mouse(SDL_MOUSEBUTTONDOWN, 100, 900));
    ASSERT_EQ(Input::AllTouches().size(), 1u);
    EXPECT_EQ(Input::AllTouches()[0].fingerId, 0);
    EXPECT_EQ(Input::AllTouches()[0].phase, TouchPhase::Began);
    EXPECT_EQ(Input::AllTouches()[0].position, Vec2(100, 60));
    EXPECT_TRUE(Input::MouseButtonDown());
    EXPECT_EQ(Input::MousePosition(), Vec2(100, 60));

    Input::BeginFrame();
    Send(Mouse(SDL_MOUSEMOTION, 120, 880));
    ASSERT_NE(TouchOf(0), nullptr);
    EXPECT_EQ(TouchOf(0)->phase, TouchPhase::Moved);
    EXPECT_EQ(TouchOf(0)->position, Vec2(120, 80));

    Input::BeginFrame();
    Send(Mouse(SDL_MOUSEBUTTONUP, 120, 880));
    ASSERT_NE(TouchOf(0), nullptr);
    EXPECT_EQ(TouchOf(0)->phase, TouchPhase::Ended);
    EXPECT_TRUE(Input::MouseButtonUp());
    Input::BeginFrame();
    EXPECT_TRUE(Input::AllTouches().empty());
    EXPECT_FALSE(Input::MouseButton());
}

TEST_F(PlatformEventTranslator, TouchesAreNeverDoubledByTheMouse) {
    // A real finger; SDL also reports it as a mouse press with the touch id: one touch only.
    Send(Finger(SDL_FINGERDOWN, 42, 0.5f, 0.25f));
    Send(Mouse(SDL_MOUSEBUTTONDOWN, 270, 240, SDL_TOUCH_MOUSEID));
    ASSERT_EQ(Input::AllTouches().size(), 1u);
    EXPECT_EQ(Input::AllTouches()[0].fingerId, 0);
    EXPECT_EQ(Input::AllTouches()[0].position, Vec2(270, 720));
    EXPECT_FALSE(Input::MouseButtonDown());

    // A real mouse pressed while the finger is down: a mouse press, but no second finger 0.
    Send(Mouse(SDL_MOUSEBUTTONDOWN, 10, 10));
    EXPECT_TRUE(Input::MouseButtonDown());
    EXPECT_EQ(Input::AllTouches().size(), 1u);

    // A second finger takes the next id; touches SDL makes from the mouse are ignored.
    Send(Finger(SDL_FINGERDOWN, 43, 0.1f, 0.1f));
    Send(Finger(SDL_FINGERDOWN, 1, 0.9f, 0.9f, SDL_MOUSE_TOUCHID));
    ASSERT_EQ(Input::AllTouches().size(), 2u);
    EXPECT_NE(TouchOf(1), nullptr);

    // The first finger lifts; a new one reuses its id.
    Input::BeginFrame();
    Send(Finger(SDL_FINGERUP, 42, 0.5f, 0.25f));
    Input::BeginFrame();
    Send(Finger(SDL_FINGERDOWN, 44, 0.3f, 0.3f));
    ASSERT_NE(TouchOf(0), nullptr);
    EXPECT_EQ(TouchOf(0)->phase, TouchPhase::Began);
    EXPECT_EQ(Input::AllTouches().size(), 2u);
}

TEST_F(PlatformEventTranslator, MouseFingerKeepsItsIdWhenATouchJoins) {
    Send(Mouse(SDL_MOUSEBUTTONDOWN, 100, 100));
    Send(Finger(SDL_FINGERDOWN, 5, 0.5f, 0.5f));
    ASSERT_EQ(Input::AllTouches().size(), 2u);
    ASSERT_NE(TouchOf(0), nullptr);
    EXPECT_EQ(TouchOf(0)->position, Vec2(100, 860));
    EXPECT_NE(TouchOf(1), nullptr);
}

TEST_F(PlatformEventTranslator, PositionsAreInTheLetterboxedViewAtHighDpi) {
    // A square window of 400x400 points on a 2x screen: an 800x800 drawable, view 450x800 at x 175.
    t_.SetWindowSize(400, 400, 800, 800);
    EXPECT_EQ(t_.View(), (engine::ViewRect{175, 0, 450, 800}));
    EXPECT_EQ(t_.FromWindowPoint(200, 200), Vec2(225, 400));
    EXPECT_EQ(t_.FromNormalized(0.5f, 0.0f), Vec2(225, 800));

    // A press on the left bar is not the game's; one in the view is.
    Send(Mouse(SDL_MOUSEBUTTONDOWN, 40, 200));
    EXPECT_TRUE(Input::AllTouches().empty());
    EXPECT_FALSE(Input::MouseButtonDown());
    Send(Mouse(SDL_MOUSEBUTTONUP, 40, 200));
    Send(Finger(SDL_FINGERDOWN, 9, 0.05f, 0.5f));
    EXPECT_TRUE(Input::AllTouches().empty());
    Send(Mouse(SDL_MOUSEBUTTONDOWN, 100, 390));
    ASSERT_EQ(Input::AllTouches().size(), 1u);
    EXPECT_EQ(Input::AllTouches()[0].position, Vec2(25, 20));
}

TEST_F(PlatformEventTranslator, KeysByNameAndWhatTheyAsk) {
    const struct {
        SDL_Keycode key;
        const char* name;
        bool fullscreen, mute;
    } cases[] = {
        {SDLK_a, "A", false, false},          {SDLK_LEFT, "Left", false, false},
        {SDLK_SPACE, "Space", false, false},  {SDLK_F11, "F11", true, false},
        {SDLK_m, "M", false, true},           {SDLK_ESCAPE, "Escape", false, false},  // the engine reads these two
        {SDLK_AC_BACK, "AC Back", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Input::BeginFrame();
        const engine::WindowRequests r = Send(Key(SDL_KEYDOWN, c.key));
        EXPECT_TRUE(Input::KeyDown(c.name));
        EXPECT_EQ(r.toggleFullscreen, c.fullscreen);
        EXPECT_EQ(r.toggleMute, c.mute);
        // Held keys repeat without new presses.
        Input::BeginFrame();
        Send(Key(SDL_KEYDOWN, c.key, 1));
        EXPECT_FALSE(Input::KeyDown(c.name));
        EXPECT_TRUE(Input::Key(c.name));
        Send(Key(SDL_KEYUP, c.key));
        EXPECT_TRUE(Input::KeyUp(c.name));
        EXPECT_FALSE(Input::Key(c.name));
    }
}

TEST_F(PlatformEventTranslator, FocusLossIsAskedForAndLiftsEveryFinger) {
    SDL_Event lost{};
    lost.type = SDL_WINDOWEVENT;
    lost.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    Send(Finger(SDL_FINGERDOWN, 3, 0.5f, 0.5f));
    Send(Mouse(SDL_MOUSEBUTTONDOWN, 10, 10));
    EXPECT_TRUE(Send(lost).focusLost);
    t_.CancelAll();
    EXPECT_EQ(t_.RealTouchCount(), 0u);
    for (const auto& t : Input::AllTouches()) EXPECT_EQ(t.phase, TouchPhase::Canceled);
    EXPECT_FALSE(Input::MouseButton());
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    EXPECT_TRUE(Send(quit).quit);
}

}  // namespace
