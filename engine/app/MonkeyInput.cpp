#include "engine/app/MonkeyInput.h"

#include <vector>

#include "engine/core/World.h"
#include "engine/data/Log.h"
#include "engine/input/Input.h"
#include "engine/platform/PauseTarget.h"
#include "engine/ui/Clickable.h"

namespace engine {

namespace {
constexpr int kMonkeyFinger = 0;
// Every key the game reads, but never F11; Escape is added where a pause target takes it.
constexpr const char* kKeys[] = {"Left", "Right", "Up", "Down", "A", "Q", "W", "Z", "Space", "Return"};

void CollectButtons(const Object& o, std::vector<Clickable*>& out) {
    if (!o.IsOn()) return;
    for (const auto& c : o.Components()) {
        if (auto* b = dynamic_cast<Clickable*>(c.get()); b && b->CanClick()) out.push_back(b);
    }
    for (const auto& child : o.Children()) CollectButtons(*child, out);
}
}  // namespace

MonkeyInput::MonkeyInput(float rate, uint64_t seed)
    : rate_(rate), seed_(seed), state_(seed * 2654435761ull + 0x9E3779B97F4A7C15ull) {}

std::vector<MonkeyInput::Check>& MonkeyInput::Checks() {
    static std::vector<Check> checks;
    return checks;
}

void MonkeyInput::AddCheck(Check check) {
    if (check) Checks().push_back(check);
}

bool MonkeyInput::RunChecks(int64_t frame) {
    if (!failure_.empty()) return false;
    for (Check check : Checks()) {
        std::string problem = check();
        if (problem.empty()) continue;
        // The state checked is the one the previous frame left.
        failure_ = "monkey check failed after frame " + std::to_string(frame - 1) + " (seed " + std::to_string(seed_) +
                   "): " + problem;
        Log::Error(failure_);
        if (Engine* engine = Engine::Current()) {
            engine->SetExitCode(1);
            engine->Quit();
        }
        return false;
    }
    return true;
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

void MonkeyInput::PressRandomButton() {
    std::vector<Clickable*> buttons;
    World& w = World::Current();
    if (w.ActiveScene()) {
        for (const auto& root : w.ActiveScene()->Roots()) CollectButtons(*root, buttons);
    }
    if (buttons.empty()) return;
    buttons[Next() % buttons.size()]->Click();
}

void MonkeyInput::Feed(int64_t frame) {
    if (!RunChecks(frame)) return;
    if (keyHeld_) {
        Input::KeyRelease(keyHeld_);
        keyHeld_ = nullptr;
    }
    if (fingerDown_) {
        const float span = static_cast<float>(endFrame_ - startFrame_);
        const float k = span > 0 ? static_cast<float>(frame - startFrame_) / span : 1.0f;
        const Vec2 p = from_ + (to_ - from_) * (k > 1.0f ? 1.0f : k);
        if (frame >= endFrame_) {
            Input::FingerMove(kMonkeyFinger, p);
            Input::FingerUp(kMonkeyFinger, p);
            fingerDown_ = false;
        } else {
            Input::FingerMove(kMonkeyFinger, p);
        }
        return;
    }
    if (Unit() >= rate_ / 60.0f) return;
    ++actions_;
    const uint32_t kind = Next() % 10;
    if (kind < 4) {  // tap
        from_ = to_ = RandomPoint();
        startFrame_ = frame;
        endFrame_ = frame + 1;
    } else if (kind < 6) {  // hold
        from_ = to_ = RandomPoint();
        startFrame_ = frame;
        endFrame_ = frame + 10 + static_cast<int64_t>(Next() % 80);
    } else if (kind < 8) {  // swipe
        from_ = RandomPoint();
        const float len = 60.0f + Unit() * 240.0f;
        const int dir = static_cast<int>(Next() % 4);
        const Vec2 d = dir == 0 ? Vec2{len, 0} : dir == 1 ? Vec2{-len, 0} : dir == 2 ? Vec2{0, len} : Vec2{0, -len};
        to_ = from_ + d;
        startFrame_ = frame;
        endFrame_ = frame + 4 + static_cast<int64_t>(Next() % 8);
    } else if (kind < 9) {
        PressRandomButton();
        return;
    } else {
        constexpr size_t kCount = sizeof(kKeys) / sizeof(kKeys[0]);
        const size_t pick = Next() % (IPauseTarget::AnyActive() ? kCount + 1 : kCount);
        keyHeld_ = pick < kCount ? kKeys[pick] : Engine::kEscape;
        Input::KeyPress(keyHeld_);
        return;
    }
    fingerDown_ = true;
    Input::FingerDown(kMonkeyFinger, from_);
}

}  // namespace engine
