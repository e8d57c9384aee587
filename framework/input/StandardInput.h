#pragma once
#include "engine/core/Component.h"
#include "engine/core/Registry.h"
#include "engine/events/Event.h"
#include "engine/math/Vec3.h"
#include "framework/input/InputCallbacks.h"

namespace Kestro {

/// The input hub: twenty process-wide events that the input readers raise from their per-frame
/// step and that game code subscribes to (in its enable step, unsubscribing in its disable step).
/// The lists are static: they outlive every scene. A raise calls the subscribers in order, as the
/// list stood when it began; an event without subscribers does nothing.
class StandardInput : public engine::Component {
public:
    // Subscribe and unsubscribe with `StandardInput::onLeftSwipe.Subscribe(handler)`.
    /// A touch began, a tap (a touch that ended without a swipe), or the mouse button went down.
    static engine::Event<> onTouch;
    /// The first touch moved.
    static engine::Event<> onMovedTouch;
    /// The first touch is held still.
    static engine::Event<> onStationaryTouch;
    /// The platform cancelled the first touch.
    static engine::Event<> onCanceledTouch;
    /// A touch began or is held on the right half of the screen.
    static engine::Event<> onRightTouch;
    /// A touch began or is held on the left half of the screen.
    static engine::Event<> onLeftTouch;
    /// A touch began on the right half.
    static engine::Event<> onStartRightTouch;
    /// A touch began on the left half.
    static engine::Event<> onStartLeftTouch;
    /// A touch ended on the right half.
    static engine::Event<> onRightEndedTouch;
    /// A touch ended on the left half.
    static engine::Event<> onLeftEndedTouch;
    /// A touch ended.
    static engine::Event<> onEndedTouch;
    /// A swipe to the right.
    static engine::Event<> onRightSwipe;
    /// A swipe to the left.
    static engine::Event<> onLeftSwipe;
    /// A swipe upwards.
    static engine::Event<> onUpSwipe;
    /// A swipe downwards.
    static engine::Event<> onDownSwipe;
    /// A touch began on this scene object, hit by a 3D ray from the camera.
    static engine::Event<engine::Object*> onSpaceTouch;
    /// The world point where that ray hit.
    static engine::Event<engine::Vec3> onSpaceTouchPosition;
    /// A touch began on this scene object, found by a 2D point query.
    static engine::Event<engine::Object*> on2DTouch;
    /// A single touch began at this screen point (pixels, z 0).
    static engine::Event<engine::Vec3> onScreenTouchPosition;
    /// A single touch moved to this screen point (pixels, z 0).
    static engine::Event<engine::Vec3> onScreenMovedPosition;

    static void Describe(engine::TypeBuilder<StandardInput>& b);

protected:
    // The raise operations, called by the readers on themselves from their per-frame step.
    virtual void OnTouch();
    virtual void OnMovedTouch();
    virtual void OnStationaryTouch();
    virtual void OnCanceledTouch();
    virtual void OnRightTouch();
    virtual void OnLeftTouch();
    virtual void OnStartRightTouch();
    virtual void OnStartLeftTouch();
    virtual void OnRightEndedTouch();
    virtual void OnLeftEndedTouch();
    virtual void OnEndedTouch();
    virtual void OnRightSwipe();
    virtual void OnLeftSwipe();
    virtual void OnUpSwipe();
    virtual void OnDownSwipe();
    virtual void OnSpaceTouch(engine::Object* go);
    virtual void OnSpaceTouchPosition(engine::Vec3 position);
    virtual void On2DTouch(engine::Object* go);
    virtual void OnScreenTouchPosition(engine::Vec3 position);
    virtual void OnScreenMovedPosition(engine::Vec3 position);
};

}  // namespace Kestro
