#pragma once
#include <string>
#include <utility>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"

/// One tutorial window as it waits in the tutorial manager's queue (a value, copied in and out).
struct TutorialWindowOptions {
    /// The instruction; empty: no text, and the guide counts as off screen.
    std::string instructions;
    /// The target to point at; empty (or destroyed since): a window without a target.
    engine::Ref<engine::Object> objective;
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

    TutorialWindowOptions() = default;
    TutorialWindowOptions(std::string _instructions, engine::Object* _objective, bool _withAddListener, bool _withTouch,
                          bool _square, bool _withPause, bool _newSystem)
        : instructions(std::move(_instructions)),
          objective(_objective),
          withAddListener(_withAddListener),
          withTouch(_withTouch),
          square(_square),
          withPause(_withPause),
          newSystem(_newSystem) {}
};
