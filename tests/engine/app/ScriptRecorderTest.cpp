// A window's events recorded as a script and fed again: the input of every frame is the same.
#include "engine/app/ScriptRecorder.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "engine/app/ScriptInput.h"
#include "engine/input/Input.h"
#include "engine/platform/sdl/SdlEventTranslator.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::Input;

SDL_Event MouseButton(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    return e;
}

SDL_Event MouseMotion(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 3;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

SDL_Event Key(Uint32 type, SDL_Keycode k) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = k;
    return e;
}

/// The window's events of each frame through the platform's translator (a wide window, so the
/// game view is letterboxed and touch positions are fractions of a pixel).
class EventsSource : public engine::InputSource {
public:
    explicit EventsSource(std::map<int64_t, std::vector<SDL_Event>> frames) : frames_(std::move(frames)) {
        translator_.SetWindowSize(800, 960, 800, 960);
    }
    void Feed(int64_t frame) override {
        // The platform's size check each frame: the window grows at frame 8 (the view with it).
        if (frame == 8) translator_.SetWindowSize(1080, 1920, 1080, 1920);
        Input::SetScreenSize(translator_.View().width, translator_.View().height);
        auto it = frames_.find(frame);
        if (it == frames_.end()) return;
        for (const SDL_Event& e : it->second) {
            engine::WindowRequests r;
            translator_.Translate(e, r);
            if (r.focusLost) translator_.CancelAll();
        }
    }

private:
    std::map<int64_t, std::vector<SDL_Event>> frames_;
    engine::SdlEventTranslator translator_;
};

/// Everything a component can read of a frame's input, exactly.
std::string Snapshot() {
    std::string s;
    char buf[128];
    for (const engine::Touch& t : Input::AllTouches()) {
        std::snprintf(buf, sizeof(buf), "touch %d %d %a %a; ", t.fingerId, static_cast<int>(t.phase), static_cast<double>(t.position.x),
                      static_cast<double>(t.position.y));
        s += buf;
    }
    s += "screen " + std::to_string(Input::ScreenWidth()) + "x" + std::to_string(Input::ScreenHeight()) + "; ";
    std::snprintf(buf, sizeof(buf), "mouse %a %a %d%d%d; ", static_cast<double>(Input::MousePosition().x),
                  static_cast<double>(Input::MousePosition().y), Input::MouseButtonDown(), Input::MouseButton(), Input::MouseButtonUp());
    s += buf;
    for (const char* k : {"Left", "Space", "Escape"}) {
        s += std::string(k) + (Input::KeyDown(k) ? "D" : "") + (Input::Key(k) ? "H" : "") + (Input::KeyUp(k) ? "U" : "") + " ";
    }
    return s;
}

std::vector<std::string> FeedFrames(engine::InputSource& source, int64_t frames) {
    // As the engine starts a run: the screen at the recorded size.
    Input::Reset();
    Input::SetScreenSize(540, 960);
    std::vector<std::string> out;
    for (int64_t f = 1; f <= frames; ++f) {
        Input::BeginFrame();
        source.Feed(f);
        out.push_back(Snapshot());
    }
    return out;
}

TEST(ScriptRecorderTest, ARecordedWindowRunFedAgainGivesTheSameInputEveryFrame) {
    // Mouse presses (finger 0 and the button), the window resized, two real fingers (one down and up in one frame,
    // one cancelled by a focus loss), mouse moves, keys held over frames.
    std::map<int64_t, std::vector<SDL_Event>> events;
    events[2] = {MouseMotion(410, 500), MouseButton(SDL_MOUSEBUTTONDOWN, 410, 500)};
    events[3] = {MouseMotion(415, 510), MouseMotion(431, 527)};
    events[5] = {MouseButton(SDL_MOUSEBUTTONUP, 431, 527), Key(SDL_KEYDOWN, SDLK_LEFT)};
    events[9] = {Key(SDL_KEYUP, SDLK_LEFT), Finger(SDL_FINGERDOWN, 11, 0.337f, 0.6021f)};
    events[10] = {Finger(SDL_FINGERMOTION, 11, 0.3411f, 0.5983f), Finger(SDL_FINGERDOWN, 12, 0.61f, 0.2f),
                  Finger(SDL_FINGERUP, 12, 0.612f, 0.21f)};
    events[12] = {Key(SDL_KEYDOWN, SDLK_SPACE), Key(SDL_KEYUP, SDLK_SPACE)};
    events[14] = {Finger(SDL_FINGERUP, 11, 0.3502f, 0.5911f), Finger(SDL_FINGERDOWN, 13, 0.5f, 0.5f)};
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    events[16] = {focus};
    events[18] = {Key(SDL_KEYDOWN, SDLK_ESCAPE)};
    constexpr int64_t kFrames = 22;

    const std::string path = testing_support::TempDir("recorder") + "/rec.json";
    engine::ScriptRecorder recorder;
    std::string error;
    ASSERT_TRUE(recorder.Open(path, 77, 540, 960, error)) << error;
    EventsSource window(events);
    engine::RecordedSource recorded(window, recorder);
    const std::vector<std::string> live = FeedFrames(recorded, kFrames);
    ASSERT_TRUE(recorder.Close(error)) << error;

    engine::ScriptInput script;
    ASSERT_TRUE(script.Load(path, error)) << error << "\n" << testing_support::ReadText(path);
    ASSERT_TRUE(script.Recording().has_value());
    EXPECT_EQ(script.Recording()->seed, 77u);
    EXPECT_EQ(script.Recording()->width, 540);
    EXPECT_EQ(script.Recording()->height, 960);
    const std::vector<std::string> replayed = FeedFrames(script, kFrames);
    Input::Reset();
    ASSERT_EQ(replayed.size(), live.size());
    for (size_t i = 0; i < live.size(); ++i) EXPECT_EQ(replayed[i], live[i]) << "frame " << i + 1;
    // The run did press and move: not two idle runs alike.
    EXPECT_NE(live[9].find("touch"), std::string::npos) << live[9];
    EXPECT_NE(live[5].find("LeftH"), std::string::npos) << live[5];
    EXPECT_NE(live[0].find("screen 540x960"), std::string::npos) << live[0];
    EXPECT_NE(live[9].find("screen 1080x1920"), std::string::npos) << live[9];
}

TEST(ScriptRecorderTest, TheFileOfARunThatDiedIsEndedByWriteEnd) {
    const std::string path = testing_support::TempDir("recorder-died") + "/rec.json";
    engine::ScriptRecorder recorder;
    std::string error;
    ASSERT_TRUE(recorder.Open(path, 18446744073709551615ull, 600, 900, error)) << error;
    recorder.BeginFrame(4);
    recorder.Note({engine::InputEvent::Kind::KeyPress, 0, {}, "\\"});
    recorder.Flush();
    // What the crash handler does: the list ends on the descriptor, the recorder never closes.
    ASSERT_TRUE(engine::ScriptRecorder::WriteEnd(recorder.Fd()));
    engine::ScriptInput script;
    ASSERT_TRUE(script.Load(path, error)) << error << "\n" << testing_support::ReadText(path);
    EXPECT_EQ(script.Recording()->seed, 18446744073709551615ull) << "a seed past 2^53 kept as digits";
    ASSERT_EQ(script.Steps().size(), 1u);
    EXPECT_EQ(script.Steps()[0].key, "\\");
    EXPECT_EQ(script.Steps()[0].frame, 4);
}

TEST(ScriptRecorderTest, AFileThatCannotBeWrittenIsSaidAtOpen) {
    engine::ScriptRecorder recorder;
    std::string error;
    EXPECT_FALSE(recorder.Open("/nonexistent-folder/rec.json", 0, 540, 960, error));
    EXPECT_NE(error.find("cannot write /nonexistent-folder/rec.json"), std::string::npos) << error;
}

}  // namespace
