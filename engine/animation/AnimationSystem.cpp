/*
 * Steps the enabled animations once per frame from a flat list in which each animation remembers
 * its own slot, so that leaving needs no search. Leaving only empties the slot, which lets Animate
 * go on by index while animations join or leave during a step. Compact closes the gaps after the
 * loop.
 */
#include "engine/animation/AnimationSystem.h"

#include "engine/animation/Animation.h"
#include "engine/time/Time.h"

namespace engine {

// Tweens (order 600) run before the controllers.
ENGINE_SYSTEM(AnimationSystem, 610);

AnimationSystem* AnimationSystem::current_ = nullptr;

AnimationSystem::AnimationSystem() {
    animations_.reserve(1024);
    current_ = this;
}

AnimationSystem::~AnimationSystem() {
    // An animation that outlives the system must read as not listed, or Add of a later system
    // would turn it away.
    for (Animation* a : animations_) {
        if (a) a->systemSlot_ = -1;
    }
    if (current_ == this) current_ = nullptr;
}

void AnimationSystem::Add(Animation& animator) {
    if (animator.systemSlot_ >= 0) return;
    animator.systemSlot_ = static_cast<int32_t>(animations_.size());
    animations_.push_back(&animator);
    ++count_;
}

void AnimationSystem::Remove(Animation& animator) {
    const int32_t slot = animator.systemSlot_;
    // The slot counts only if it still holds this very animation.
    if (slot < 0 || static_cast<size_t>(slot) >= animations_.size() || animations_[static_cast<size_t>(slot)] != &animator) {
        return;
    }
    animations_[static_cast<size_t>(slot)] = nullptr;
    animator.systemSlot_ = -1;
    --count_;
    holes_ = true;
}

void AnimationSystem::Animate() {
    const float scaled = Time::DeltaTime();
    const float unscaled = Time::RealDeltaTime();
    const size_t n = animations_.size();  // those enabled during the step start next frame
    for (size_t i = 0; i < n; ++i) {
        Animation* a = animations_[i];
        if (!a) continue;
        a->Step(a->realTime ? unscaled : scaled);
    }
    if (holes_) Compact();
}

void AnimationSystem::Compact() {
    size_t out = 0;
    for (size_t i = 0; i < animations_.size(); ++i) {
        Animation* a = animations_[i];
        if (!a) continue;
        // The slots must follow the move: in [A, nullptr, B], B goes from slot 2 to 1.
        a->systemSlot_ = static_cast<int32_t>(out);
        animations_[out++] = a;
    }
    animations_.resize(out);
    holes_ = false;
}

}  // namespace engine
