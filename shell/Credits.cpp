/*
 * Starts the two fades of the credits page and keeps them apart: both buttons test one flag, which
 * the running fade sets and clears through a pointer.
 */
#include "shell/Credits.h"

#include "engine/data/Log.h"
#include "shell/CreditsFade.h"

namespace Tarvelo::Common {

ENGINE_REGISTER_COMPONENT(Credits, "Tarvelo.Common.Credits");

void Credits::Describe(engine::TypeBuilder<Credits>& b) {
    b.Field("fondoMaterial", &Credits::fondoMaterial)
        .Field("fondo", &Credits::fondo)
        .Operation("ButtonEvent", &Credits::ButtonEvent)
        .Operation("closeCredit", &Credits::closeCredit)
        .Operation("SetCreditsActiveTrue", &Credits::SetCreditsActiveTrue)
        .Operation("SetCreditsActiveFalse", &Credits::SetCreditsActiveFalse);
}

void Credits::OnEnable() { CreditsFade::SetAlpha(fondoMaterial, 0.0f); }

// A fade cut short never reaches its own line that clears the flag; left true, it would block both
// buttons.
void Credits::OnDisable() {
    isInTransitionCreditPanel = false;
    CreditsFade::SetAlpha(fondoMaterial, 0.0f);
}

void Credits::ButtonEvent() {
    engine::Log::Write("Entro a ButtonEvent");
    if (!isInTransitionCreditPanel) SetCreditsActiveTrue();
}

void Credits::closeCredit() {
    if (!isInTransitionCreditPanel) SetCreditsActiveFalse();
}

// Does not test the flag itself; ButtonEvent does. The routine gets addresses of members, so it
// must not outlive this component.
void Credits::SetCreditsActiveTrue() {
    StartRoutine(CreditsFade::FadeIn(&fondo, &fondoMaterial, &isInTransitionCreditPanel, true));
}

void Credits::SetCreditsActiveFalse() {
    StartRoutine(CreditsFade::FadeOut(&fondo, &fondoMaterial, &isInTransitionCreditPanel));
}

}  // namespace Tarvelo::Common
