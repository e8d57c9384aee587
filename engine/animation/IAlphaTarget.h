#pragma once

namespace engine {

/// A component that fades a whole group at once (an interface panel with its children):
/// the "alpha" curve of an animation clip writes through it. Without one on the animated
/// object the curve sets the alpha of its IColorTarget instead.
class IAlphaTarget {
public:
    virtual ~IAlphaTarget() = default;
    /// Called in the animation step of each frame in which an alpha curve runs; 0 to 1.
    virtual void SetAnimatedAlpha(float alpha) = 0;
};

}  // namespace engine
