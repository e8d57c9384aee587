/*
 * Turns pointer events and scripted clicks into presses and keeps the target graphic's tint in
 * step with the button's state. Pointer down, up, enter and exit move two counters and reapply the
 * tint. Clicks, from a pointer or from code, must pass CanClick before Press runs.
 */
#include "engine/ui/Button.h"

#include "engine/core/Object.h"
#include "engine/ui/FadeGroup.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(Button, "Button");

void Button::Describe(TypeBuilder<Button>& b) {
    b.Field("interactable", &Button::interactable)
        .Field("targetGraphic", &Button::targetGraphic)
        .Field("normalColor", &Button::normalColor)
        .Field("highlightedColor", &Button::highlightedColor)
        .Field("pressedColor", &Button::pressedColor)
        .Field("disabledColor", &Button::disabledColor)
        .Field("onClick", &Button::onClick)
        .Operation("Click", &Button::Click)
        .Operation("SetInteractable", &Button::SetInteractable);
}

Graphic* Button::Target() const {
    if (Graphic* g = targetGraphic.get()) return g;
    return GetObject().FindComponent<Graphic>();
}

bool Button::CanClick() const {
    return IsOnAndEnabled() && !IsDestroyed() && interactable && FadeGroup::Interactable(GetObject());
}

bool Button::Click() {
    if (!CanClick()) return false;
    Press();
    return true;
}

void Button::Press() {
    // Copy nothing: a target may change this button (disable it, clear its list) while called.
    const size_t n = onClick.size();
    // The size is read again on each pass, so a target that clears the list ends the loop; n keeps
    // appended targets out of this press.
    for (size_t i = 0; i < n && i < onClick.size(); ++i) onClick[i].Call();
    clicked.Raise();
}

void Button::SetInteractable(bool on) {
    interactable = on;
    ApplyTint();
}

void Button::ApplyTint() {
    Graphic* g = Target();
    if (!g) return;
    // Tested first, so the disabled colour wins even while a finger holds the button. Past that, a
    // held finger that slid off leaves overCount_ at 0 and gives normalColor.
    if (!interactable || !FadeGroup::Interactable(GetObject())) {
        g->tint = disabledColor;
    } else if (pressCount_ > 0 && overCount_ > 0) {
        g->tint = pressedColor;
    } else if (overCount_ > 0) {
        g->tint = highlightedColor;
    } else {
        g->tint = normalColor;
    }
}

void Button::OnEnable() {
    pressCount_ = 0;
    overCount_ = 0;
    ApplyTint();
}

void Button::OnDisable() {
    pressCount_ = 0;
    overCount_ = 0;
    if (Graphic* g = Target()) g->tint = normalColor;
}

void Button::OnPointerClick(const PointerEvent&) {
    if (CanClick()) Press();
}

void Button::OnPointerDown(const PointerEvent&) {
    ++pressCount_;
    ApplyTint();
}

void Button::OnPointerUp(const PointerEvent&) {
    // A finger held across a disable lifts after the counter was reset; going to -1 would make the
    // next press count as 0 and lose its tint.
    if (pressCount_ > 0) --pressCount_;
    ApplyTint();
}

void Button::OnPointerEnter(const PointerEvent&) {
    ++overCount_;
    ApplyTint();
}

void Button::OnPointerExit(const PointerEvent&) {
    if (overCount_ > 0) --overCount_;
    ApplyTint();
}

}  // namespace engine
