#pragma once
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Registry.h"
#include "engine/events/Event.h"
#include "engine/math/Color.h"
#include "engine/ui/Clickable.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/IPointerClickHandler.h"
#include "engine/ui/IPointerDownHandler.h"
#include "engine/ui/IPointerEnterHandler.h"
#include "engine/ui/IPointerExitHandler.h"
#include "engine/ui/IPointerUpHandler.h"
#include "engine/ui/OperationTarget.h"

namespace engine {

/// An interface button. A finger that goes down on it (or on a child graphic) and lifts
/// over it again presses it; scripts and the monkey press it through Click(). A press
/// calls the onClick targets of scene data in order, then the code listeners of
/// `clicked`. While a finger holds it, its target graphic is tinted pressedColor; a finger
/// over it that did not press it tints it highlightedColor; a button that is not
/// interactable shows disabledColor and ignores presses.
class Button : public Component,
               public Clickable,
               public IPointerClickHandler,
               public IPointerDownHandler,
               public IPointerUpHandler,
               public IPointerEnterHandler,
               public IPointerExitHandler {
public:
    bool interactable = true;
    /// The graphic tinted by the button's state; when unset, the first graphic on its object.
    Ref<Graphic> targetGraphic;
    Color normalColor = Color::White();
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1.0f};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    /// Called in order at each press.
    std::vector<OperationTarget> onClick;
    /// Code listeners, called after the onClick targets (a tutorial waiting for a press).
    Event<> clicked;

    /// Presses it as a finger would; false when hidden, disabled or not interactable.
    bool Click() override;
    bool CanClick() const override;
    void SetInteractable(bool on);
    /// Number of fingers holding it down now.
    int PressCount() const { return pressCount_; }

    void OnPointerClick(const PointerEvent& e) override;
    void OnPointerDown(const PointerEvent& e) override;
    void OnPointerUp(const PointerEvent& e) override;
    void OnPointerEnter(const PointerEvent& e) override;
    void OnPointerExit(const PointerEvent& e) override;

    static void Describe(TypeBuilder<Button>& b);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Press();
    void ApplyTint();
    Graphic* Target() const;
    int pressCount_ = 0;   // fingers that went down on it and have not lifted
    int overCount_ = 0;    // fingers over it
};

}  // namespace engine
