#pragma once
#include <string>
#include <utility>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"

/// One tutorial window as it waits in the tutorial manager's queue (a value, copied in and out).
/// An aggregate: the seven values in this order make one (`{text, target, false, true, false, false, true}`),
/// and callers name the flags they set (`{.withTouch = true, .newSystem = true}`).
struct TutorialWindowOptions {
    /// The instruction; empty: no text, and the guide counts as off screen.
    std::string instructions{};
    /// The target to point at; empty (or destroyed since): a window without a target.
    engine::Ref<engine::Object> objective{};
    /// Advance by a click on the target's button (or its parent's) instead of by a touch.
    bool withAddListener = false;
    /// Advance by the next touch (or the A key), accepted from 0.5 s after the window is shown.
    bool withTouch = false;
    /// The membrane uses the square sprite instead of the round one.
    bool square = false;
    /// Show the show button and pause the game 0.5 s after the window is shown.
    bool withPause = false;
    /// Move the target (or its parent) into the focus canvas while the window is shown.
    bool newSystem = false;
};
