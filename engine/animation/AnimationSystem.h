#pragma once
#include <cstddef>
#include <vector>

#include "engine/core/System.h"

namespace engine {

class Animation;

/// Advances the animation controllers in the frame's animation step, after the tweens:
/// every enabled Animation on an active object, in the order they were enabled, by the
/// frame's game time or, for those that ask, its unscaled time. Animations join when enabled
/// and leave when disabled, also from inside the step (those that join there start next frame).
class AnimationSystem : public System {
public:
    AnimationSystem();
    ~AnimationSystem() override;
    /// The running engine's animation system, or nullptr outside an engine.
    static AnimationSystem* Current() { return current_; }

    void Animate() override;
    void Add(Animation& animator);
    void Remove(Animation& animator);
    /// Animations that run each frame.
    size_t AnimationCount() const { return count_; }

private:
    void Compact();

    std::vector<Animation*> animations_;  // nullptr: left since the last compaction
    size_t count_ = 0;
    bool holes_ = false;
    static AnimationSystem* current_;
};

}  // namespace engine
