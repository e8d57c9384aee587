#pragma once
#include <string>
#include <string_view>

namespace Kestro::UI {
class CharTransition;
}

namespace Tarvelo::Common {

/// How the start-up, logo and menu scenes leave: through the live scene transition with the
/// figure "Default", or, when a scene runs without one (a test, a scene started on its own), by
/// loading the next scene at once with a log line naming who asked.
class SceneChange {
public:
    static constexpr const char* kFigure = "Default";

    /// The live transition (CharTransition::Instance), or nullptr when there is none.
    static Kestro::UI::CharTransition* LiveTransition();
    /// Closes behind the figure "Default" and changes to `scene`; false when the scene was refused
    /// at once (only without a transition: the transition reports its own refusals).
    static bool Leave(std::string_view who, const std::string& scene);
    /// Plays the opening animation of the live transition with the figure it has.
    static void Open();
};

}  // namespace Tarvelo::Common
