#pragma once
#include <string_view>

namespace engine {

/// A component whose text animation clips may set (text labels): the "text" curve writes
/// through it. The animator uses the first component of the animated object that implements it.
class ITextTarget {
public:
    virtual ~ITextTarget() = default;
    /// Called in the animation step when the curve reaches a key with another text (and when
    /// a state with the curve starts); the view is only valid during the call.
    virtual void SetAnimatedText(std::string_view text) = 0;
};

}  // namespace engine
