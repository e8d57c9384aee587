/*
 * Holds the storage of the shared events and the operations that raise them. A reader calls an
 * operation on itself, and the operation forwards its argument to the static event of the same
 * name with a small first letter. Since the events belong to the class and not to an instance, all
 * enabled readers feed the same subscribers.
 */
#include "framework/input/StandardInput.h"

namespace Kestro {

ENGINE_REGISTER_COMPONENT(StandardInput, "Kestro.StandardInput");

// Two readers can raise the same event for one gesture: with TouchInput and SwipeInput both
// enabled and no lock-out, a tap raises onTouch when it begins and again when it ends.
engine::Event<> StandardInput::onTouch;
engine::Event<> StandardInput::onMovedTouch;
engine::Event<> StandardInput::onStationaryTouch;
engine::Event<> StandardInput::onCanceledTouch;
engine::Event<> StandardInput::onRightTouch;
engine::Event<> StandardInput::onLeftTouch;
engine::Event<> StandardInput::onStartRightTouch;
engine::Event<> StandardInput::onStartLeftTouch;
engine::Event<> StandardInput::onRightEndedTouch;
engine::Event<> StandardInput::onLeftEndedTouch;
engine::Event<> StandardInput::onEndedTouch;
engine::Event<> StandardInput::onRightSwipe;
engine::Event<> StandardInput::onLeftSwipe;
engine::Event<> StandardInput::onUpSwipe;
engine::Event<> StandardInput::onDownSwipe;
engine::Event<engine::Object*> StandardInput::onSpaceTouch;
engine::Event<engine::Vec3> StandardInput::onSpaceTouchPosition;
engine::Event<engine::Object*> StandardInput::on2DTouch;
engine::Event<engine::Vec3> StandardInput::onScreenTouchPosition;
engine::Event<engine::Vec3> StandardInput::onScreenMovedPosition;

void StandardInput::Describe(engine::TypeBuilder<StandardInput>&) {}

// These operations are virtual, so a reader that overrides one must call the base version or raise
// the event itself, or subscribers hear nothing.
void StandardInput::OnTouch() { onTouch.Raise(); }
void StandardInput::OnMovedTouch() { onMovedTouch.Raise(); }
void StandardInput::OnStationaryTouch() { onStationaryTouch.Raise(); }
void StandardInput::OnCanceledTouch() { onCanceledTouch.Raise(); }
void StandardInput::OnRightTouch() { onRightTouch.Raise(); }
void StandardInput::OnLeftTouch() { onLeftTouch.Raise(); }
void StandardInput::OnStartRightTouch() { onStartRightTouch.Raise(); }
void StandardInput::OnStartLeftTouch() { onStartLeftTouch.Raise(); }
void StandardInput::OnRightEndedTouch() { onRightEndedTouch.Raise(); }
void StandardInput::OnLeftEndedTouch() { onLeftEndedTouch.Raise(); }
void StandardInput::OnEndedTouch() { onEndedTouch.Raise(); }
void StandardInput::OnRightSwipe() { onRightSwipe.Raise(); }
void StandardInput::OnLeftSwipe() { onLeftSwipe.Raise(); }
void StandardInput::OnUpSwipe() { onUpSwipe.Raise(); }
void StandardInput::OnDownSwipe() { onDownSwipe.Raise(); }
// The pointer goes to the subscribers as it comes, with no null test at this level.
void StandardInput::OnSpaceTouch(engine::Object* go) { onSpaceTouch.Raise(go); }
void StandardInput::OnSpaceTouchPosition(engine::Vec3 position) { onSpaceTouchPosition.Raise(position); }
void StandardInput::On2DTouch(engine::Object* go) { on2DTouch.Raise(go); }
void StandardInput::OnScreenTouchPosition(engine::Vec3 position) { onScreenTouchPosition.Raise(position); }
void StandardInput::OnScreenMovedPosition(engine::Vec3 position) { onScreenMovedPosition.Raise(position); }

}  // namespace Kestro
