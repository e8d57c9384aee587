#pragma once

namespace engine {

/// A component with a fill amount that animation clips may set (filled interface images,
/// bars): the "fill" curve writes through it.
class IFillTarget {
public:
    virtual ~IFillTarget() = default;
    /// Called in the animation step of each frame in which a fill curve runs; 0 to 1 in the
    /// clip's data (the target clamps if it needs to).
    virtual void SetAnimatedFill(float amount) = 0;
};

}  // namespace engine
