#pragma once
#include "engine/math/Color.h"

namespace engine {

/// A component whose colour animation clips may change: the curves "color.r", "color.g",
/// "color.b", "color.a" (and "alpha" on an object without an IAlphaTarget) write through it.
/// Sprites, interface images and text labels implement it; the animator uses the first
/// component of the animated object that does.
class IColorTarget {
public:
    virtual ~IColorTarget() = default;
    /// The colour now (each colour curve changes one channel of it), components 0 to 1.
    virtual Color AnimatedColor() const = 0;
    /// Called in the animation step of each frame in which a colour curve runs.
    virtual void SetAnimatedColor(Color color) = 0;
};

}  // namespace engine
