#pragma once

namespace engine {
class Object;
}

namespace Kestro::Inputs {

/// Implemented by a component on a drop target: told when a DraggableObject hovers over it, leaves
/// it and is dropped on it. The calls come from the dragged object's drag handlers.
class ISceneObjectDropHandler {
public:
    virtual ~ISceneObjectDropHandler() = default;
    /// The dragged object `go` is over this target; true accepts it as the current target.
    virtual bool OnDragHover(engine::Object* go) = 0;
    /// The dragged object left this target (or was dropped on it).
    virtual void OnDragOut() = 0;
    /// The dragged object `go` was released over this target.
    virtual void OnDrop(engine::Object* go) = 0;
};

}  // namespace Kestro::Inputs
