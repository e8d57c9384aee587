#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Registry.h"
#include "engine/ui/IDragHandler.h"
#include "engine/ui/IEndDragHandler.h"

namespace engine {
class Shape2D;
}

namespace Kestro::Inputs {

class ISceneObjectDropHandler;

/// Drags a world object and drops it on targets: while dragged it sits 10 units beyond the main
/// camera's near plane under the pointer and looks for an accepting ISceneObjectDropHandler among
/// the 2D shapes under it; it tells the target when it hovers, leaves and is dropped. The target
/// is held weakly: one destroyed meanwhile gets no further calls.
class DraggableObject : public engine::Component, public engine::IDragHandler, public engine::IEndDragHandler {
public:
    void OnDrag(const engine::PointerEvent& event) override;
    void OnEndDrag(const engine::PointerEvent& event) override;
    /// A target accepted the object (for subclasses).
    virtual void OnHoverEnter(engine::Object* go);
    /// The object left that target (for subclasses).
    virtual void OnHoverExit(engine::Object* go);
    /// The drag ended, over this target or none (for subclasses).
    virtual void OnReleased(engine::Object* go);

    /// The accepting target under the object, or nullptr.
    engine::Object* CurrentTarget() const;

    static void Describe(engine::TypeBuilder<DraggableObject>& b);

private:
    void DragHover();
    static ISceneObjectDropHandler* HandlerOf(engine::Object* o);

    engine::Ref<engine::Object> currentTarget;
    std::vector<engine::Shape2D*> hits_;  // kept for its capacity
};

}  // namespace Kestro::Inputs
