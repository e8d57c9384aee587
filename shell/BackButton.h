#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Registry.h"
#include "engine/platform/PauseTarget.h"
#include "engine/ui/Button.h"

namespace Tarvelo::Common {

/// Escape (or the back button) presses a page's own button while the page shows: on the menu
/// wheel, the credits page's close button. While no such page shows, Escape on the wheel quits.
class BackButton : public engine::Component, public engine::IPauseTarget {
public:
    /// The button pressed (the page's close button).
    engine::Ref<engine::Button> button;

    /// Presses the button when it can be pressed now; taken either way, so Escape never quits past
    /// an open page.
    bool RequestPause() override;

    static void Describe(engine::TypeBuilder<BackButton>& b);
};

}  // namespace Tarvelo::Common
