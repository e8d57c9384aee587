#pragma once
#include <vector>

namespace engine {

/// Something in the scene that can pause the game when the player presses Escape (or
/// the back button): the in-game heads-up display, a tutorial window. A component that
/// derives from it is asked while it is active and enabled; a scene without one (the
/// menus) lets Escape quit the game.
class IPauseTarget {
public:
    IPauseTarget();
    virtual ~IPauseTarget();
    IPauseTarget(const IPauseTarget&) = delete;
    IPauseTarget& operator=(const IPauseTarget&) = delete;

    /// Escape was pressed: pause (or go back one step); false when it declines right now.
    virtual bool RequestPause() = 0;

    /// Asks the active targets in creation order until one accepts. Returns false when no
    /// target is active (the caller then quits); true when one was asked, even if all declined.
    static bool AskActive();

private:
    static std::vector<IPauseTarget*>& All();
};

}  // namespace engine
