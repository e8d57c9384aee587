#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Registry.h"
#include "engine/render/Material.h"

namespace Tarvelo::Common {

/// The credits page: a background object whose material's alpha fades in when the credits button
/// calls ButtonEvent and fades out when the close button calls closeCredit (see CreditsFade). While
/// a fade runs both buttons are ignored, apart from the credits button's log line. What the page
/// shows on the background is scene data.
class Credits : public engine::Component {
public:
    /// The background's material; only the alpha of its colour is changed.
    engine::Material* fondoMaterial = nullptr;
    /// The background, shown by the fade-in and hidden at the end of the fade-out.
    engine::Ref<engine::Object> fondo;

    /// The credits button: logs "Entro a ButtonEvent", then fades in unless a fade runs.
    void ButtonEvent();
    /// The close button: fades out unless a fade runs.
    void closeCredit();
    /// The fade-in and the fade-out, started by the two buttons.
    void SetCreditsActiveTrue();
    void SetCreditsActiveFalse();
    /// True while a fade runs.
    bool IsInTransition() const { return isInTransitionCreditPanel; }

    static void Describe(engine::TypeBuilder<Credits>& b);

protected:
    /// The material's alpha becomes 0.
    void OnEnable() override;
    /// Clears the fade flag; the material's alpha becomes 0.
    void OnDisable() override;

private:
    bool isInTransitionCreditPanel = false;
};

}  // namespace Tarvelo::Common
