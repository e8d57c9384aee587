#include "engine/app/MonkeyInput.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/PauseTarget.h"
#include "engine/ui/Clickable.h"

namespace engine {

namespace {
// Every key the game reads, but never F11; Escape is added where a pause target takes it.
constexpr const char* kKeys[] = {"Left", "Right", "Up", "Down", "A", "Q", "W", "Z", "Space", "Return"};
constexpr size_t kKeyCount = sizeof(kKeys) / sizeof(kKeys[0]);
// Actions due but not possible (every finger and key busy, no button) wait at most this many
// frames; older ones are dropped, so a crowded stretch does not end in a burst.
constexpr double kMostBehind = 60.0;

void CollectButtons(const Object& o, std::vector<Clickable*>& out) {
    if (!o.IsOn()) return;
    for (const auto& c : o.Components()) {
        if (auto* b = dynamic_cast<Clickable*>(c.get()); b && b->CanClick()) out.push_back(b);
    }
    for (const auto& child : o.Children()) CollectButtons(*child, out);
}

/// 12345 as "12,345".
std::string Grouped(int64_t n) {
    std::string digits = std::to_string(n < 0 ? -n : n);
    for (int i = static_cast<int>(digits.size()) - 3; i > 0; i -= 3) digits.insert(static_cast<size_t>(i), ",");
    return n < 0 ? "-" + digits : digits;
}
}  // namespace

MonkeyInput::MonkeyInput(float rate, uint64_t seed)
    : gapFrames_(60.0 / static_cast<double>(rate > 0.0f ? rate : 1.0f)),
      seed_(seed),
      state_(seed * 2654435761ull + 0x9E3779B97F4A7C15ull) {}

void MonkeyInput::AddCheck(Check check) { RunChecks::Add(check); }

std::string MonkeyInput::StatsLine() const {
    const double seconds = static_cast<double>(frames_) / 60.0;
    char rate[32];
    std::snprintf(rate, sizeof(rate), "%.1f", seconds > 0.0 ? static_cast<double>(actions_) / seconds : 0.0);
    return "monkey: " + Grouped(actions_) + " actions (" + rate + " a second)";
}

uint32_t MonkeyInput::Next() {
    // splitmix64: its own stream, so the game's random draws stay those of the seed.
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return static_cast<uint32_t>((z ^ (z >> 31)) >> 32);
}

Vec2 MonkeyInput::RandomPoint() {
    return {Unit() * static_cast<float>(Input::ScreenWidth()), Unit() * static_cast<float>(Input::ScreenHeight())};
}

bool MonkeyInput::PressRandomButton() {
    std::vector<Clickable*> buttons;
    World& w = World::Current();
    if (w.ActiveScene()) {
        for (const auto& root : w.ActiveScene()->Roots()) CollectButtons(*root, buttons);
    }
    if (buttons.empty()) return false;
    buttons[Next() % buttons.size()]->Click();
    return true;
}

bool MonkeyInput::PressRandomKey() {
    const size_t count = IPauseTarget::AnyActive() ? kKeyCount + 1 : kKeyCount;
    if (keyCount_ >= count) return false;
    // The pick-th key not yet down this frame.
    size_t pick = Next() % (count - keyCount_);
    for (size_t k = 0; k < count; ++k) {
        const char* key = k < kKeyCount ? kKeys[k] : Engine::kEscape;
        bool down = false;
        for (size_t i = 0; i < keyCount_; ++i) down = down || keysDown_[i] == key;
        if (down) continue;
        if (pick-- > 0) continue;
        keysDown_[keyCount_++] = key;
        Input::KeyPress(key);
        return true;
    }
    return false;
}

bool MonkeyInput::StartGesture(int64_t frame, uint32_t kind) {
    Gesture* g = nullptr;
    for (int id = 0; id < kFingers && !g; ++id) {
        Gesture& f = fingers_[static_cast<size_t>(id)];
        if (!f.down && f.upFrame < frame) g = &f;
    }
    if (!g) return false;
    g->startFrame = frame;
    if (kind < 4) {  // tap
        g->from = g->to = RandomPoint();
        g->endFrame = frame + 1;
    } else if (kind < 6) {  // hold
        g->from = g->to = RandomPoint();
        g->endFrame = frame + 10 + static_cast<int64_t>(Next() % 80);
    } else {  // swipe
        g->from = RandomPoint();
        const float len = 60.0f + Unit() * 240.0f;
        const int dir = static_cast<int>(Next() % 4);
        const Vec2 d = dir == 0 ? Vec2{len, 0} : dir == 1 ? Vec2{-len, 0} : dir == 2 ? Vec2{0, len} : Vec2{0, -len};
        g->to = g->from + d;
        g->endFrame = frame + 4 + static_cast<int64_t>(Next() % 8);
    }
    g->down = true;
    Input::FingerDown(static_cast<int>(g - fingers_.data()), g->from);
    return true;
}

void MonkeyInput::MoveGestures(int64_t frame) {
    for (int id = 0; id < kFingers; ++id) {
        Gesture& g = fingers_[static_cast<size_t>(id)];
        if (!g.down) continue;
        const float span = static_cast<float>(g.endFrame - g.startFrame);
        const float k = span > 0 ? static_cast<float>(frame - g.startFrame) / span : 1.0f;
        const Vec2 p = g.from + (g.to - g.from) * (k > 1.0f ? 1.0f : k);
        Input::FingerMove(id, p);
        if (frame >= g.endFrame) {
            Input::FingerUp(id, p);
            g.down = false;
            g.upFrame = frame;  // the touch ends this frame; the finger is free from the next
        }
    }
}

bool MonkeyInput::Act(int64_t frame) {
    const uint32_t kind = Next() % 10;
    // The drawn kind first; when it cannot be made now, a tap, a key, a press in that order.
    bool done = false;
    if (kind < 8) done = StartGesture(frame, kind);
    else if (kind < 9) done = PressRandomButton();
    else done = PressRandomKey();
    if (!done) done = StartGesture(frame, 0) || PressRandomKey() || PressRandomButton();
    if (done) ++actions_;
    return done;
}

void MonkeyInput::Feed(int64_t frame) {
    if (!failure_.empty()) return;
    failure_ = RunChecks::Run("monkey", frame, seed_);
    if (!failure_.empty()) return;
    if (firstFrame_ < 0) {
        firstFrame_ = frame;
        nextAction_ = gapFrames_ * static_cast<double>(Unit());
    }
    ++frames_;
    // Keys go up the frame after they went down (and may go down again at once).
    for (size_t i = 0; i < keyCount_; ++i) Input::KeyRelease(keysDown_[i]);
    keyCount_ = 0;
    MoveGestures(frame);
    // Every action due by the end of this frame's 1/60 s happens in it.
    const double end = static_cast<double>(frame - firstFrame_ + 1);
    if (nextAction_ < end - kMostBehind) nextAction_ = end - kMostBehind;
    while (nextAction_ < end) {
        if (!Act(frame)) break;
        nextAction_ += NextGap();
    }
}

}  // namespace engine
