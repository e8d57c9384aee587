#pragma once
#include <vector>

namespace engine {

/// Something in the scene that can pause the game when the player presses Escape (or
/// the back button), or when the window goes to the background: the in-game heads-up
/// display, a page that Escape closes. A component that derives from it is asked while it
/// is active and enabled; a scene without one (the menus) lets Escape quit the game.
/// Escape reaches it from every input source alike: the engine asks once per press, after
/// the frame's input was fed (Engine::RunFrame), so a script's or the monkey's Escape is
/// the window's Escape.
class IPauseTarget {
public:
    IPauseTarget();
    virtual ~IPauseTarget();
    IPauseTarget(const IPauseTarget&) = delete;
    IPauseTarget& operator=(const IPauseTarget&) = delete;

    /// Escape was pressed: pause (or go back one step); false when it declines right now.
    virtual bool RequestPause() = 0;
    /// The window lost focus: hold the game as a phone game does in the background (open the
    /// pause menu). True when the game is now held by the target, so the platform leaves the
    /// time scale alone; false (the default) lets the platform hold it until focus returns.
    virtual bool RequestBackgroundPause() { return false; }

    /// Asks the active targets in creation order until one accepts. Returns false when no
    /// target is active (the caller then quits); true when one was asked, even if all declined.
    static bool AskActive();
    /// True when a target is active: an Escape now would be asked, not quit.
    static bool AnyActive();
    /// Asks the active targets to hold the game for the background, in creation order until
    /// one does; true when one did.
    static bool AskActiveBackground();

private:
    static std::vector<IPauseTarget*>& All();
    static bool Live(IPauseTarget* t);
};

}  // namespace engine
