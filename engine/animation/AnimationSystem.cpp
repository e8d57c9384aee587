#include "engine/animation/AnimationSystem.h"

#include "engine/animation/Animator.h"
#include "engine/time/Time.h"

namespace engine {

// Tweens (order 600) run before the controllers.
ENGINE_SYSTEM(AnimationSystem, 610);

AnimationSystem* AnimationSystem::current_ = nullptr;

AnimationSystem::AnimationSystem() {
    animators_.reserve(1024);
    current_ = this;
}

AnimationSystem::~AnimationSystem() {
    for (Animator* a : animators_) {
        if (a) a->systemSlot_ = -1;
    }
    if (current_ == this) current_ = nullptr;
}

void AnimationSystem::Add(Animator& animator) {
    if (animator.systemSlot_ >= 0) return;
    animator.systemSlot_ = static_cast<int32_t>(animators_.size());
    animators_.push_back(&animator);
    ++count_;
}

void AnimationSystem::Remove(Animator& animator) {
    const int32_t slot = animator.systemSlot_;
    if (slot < 0 || static_cast<size_t>(slot) >= animators_.size() || animators_[static_cast<size_t>(slot)] != &animator) {
        return;
    }
    animators_[static_cast<size_t>(slot)] = nullptr;
    animator.systemSlot_ = -1;
    --count_;
    holes_ = true;
}

void AnimationSystem::Animate() {
    const float scaled = Time::DeltaTime();
    const float unscaled = Time::UnscaledDeltaTime();
    const size_t n = animators_.size();  // those enabled during the step start next frame
    for (size_t i = 0; i < n; ++i) {
        Animator* a = animators_[i];
        if (!a) continue;
        a->Step(a->unscaledTime ? unscaled : scaled);
    }
    if (holes_) Compact();
}

void AnimationSystem::Compact() {
    size_t out = 0;
    for (size_t i = 0; i < animators_.size(); ++i) {
        Animator* a = animators_[i];
        if (!a) continue;
        a->systemSlot_ = static_cast<int32_t>(out);
        animators_[out++] = a;
    }
    animators_.resize(out);
    holes_ = false;
}

}  // namespace engine
