#include "engine/app/Engine.h"

#include <algorithm>

#include "engine/input/Input.h"
#include "engine/math/Random.h"
#include "engine/platform/PauseTarget.h"
#include "engine/time/Time.h"

namespace engine {

Engine* Engine::current_ = nullptr;

Engine::Engine(EngineConfig config) : config_(config) {
    current_ = this;
    IEngine::SetCurrent(this);
    Time::Reset();
    Input::Reset();
    Input::SetScreenSize(config_.width, config_.height);
    Random::Seed(config_.seed);
    auto entries = System::Registered();
    std::stable_sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.order < b.order; });
    for (const auto& e : entries) systems_.push_back(e.factory());
    for (auto& s : systems_) s->Start(config_);
}

Engine::~Engine() {
    world_.Clear();
    for (auto it = systems_.rbegin(); it != systems_.rend(); ++it) (*it)->Stop();
    systems_.clear();
    if (current_ == this) current_ = nullptr;
    if (IEngine::Current() == this) IEngine::SetCurrent(nullptr);
}

void Engine::RemoveInputSource(InputSource* source) {
    sources_.erase(std::remove(sources_.begin(), sources_.end(), source), sources_.end());
}

bool Engine::QuitRequested() const {
    if (quit_) return true;
    for (const InputSource* s : sources_) {
        if (s->QuitRequested()) return true;
    }
    return false;
}

void Engine::RunFrame(Drawing drawing) {
    Scheduler& scheduler = world_.GetScheduler();
    drawsThisFrame_ = drawing == Drawing::Draw;
    Time::BeginFrame();

    // 1. Input: this frame's touches, mouse and keys.
    Input::BeginFrame();
    for (InputSource* s : sources_) s->Feed(Time::FrameCount());
    for (auto& s : systems_) s->AfterInput();
    // Escape (or the back button) from whichever source fed it: the scene's pause target, or quit.
    if (Input::KeyDown(kEscape) || Input::KeyDown(kBack)) {
        if (!IPauseTarget::AskActive()) Quit();
    }

    // 2. Physics: fixed steps of game time, each followed by its contact dispatch.
    constexpr double kFixedStep = Time::kStep;
    physicsAccumulator_ += Time::kStep * static_cast<double>(Time::TimeScale());
    while (physicsAccumulator_ + 1e-9 >= kFixedStep) {
        physicsAccumulator_ -= kFixedStep;
        for (auto& s : systems_) s->FixedStep(kFixedStep);
    }

    // 3. First-frame steps of components that became active since the last frame.
    world_.RunFirstFrameSteps();

    // 4. Per-frame steps, in scene load order then creation order.
    world_.RunUpdateSteps();

    // 5. Timed routines due this frame, then delayed calls due this frame.
    scheduler.ResumeDue();
    scheduler.RunDueCalls();

    // 6. Tweens, then animation controllers.
    for (auto& s : systems_) s->Animate();

    // 7. End of frame: destruction, then a scene switch when a load may finish.
    world_.EndOfFrame();
    for (auto& s : systems_) s->EndOfFrame();

    // 8. Render (window runs and screenshots; a skipped frame draws only a screenshot due).
    for (auto& s : systems_) s->Render();
}

void Engine::RunFrames(int64_t frames) {
    for (int64_t i = 0; i < frames && !QuitRequested(); ++i) RunFrame();
}

}  // namespace engine
